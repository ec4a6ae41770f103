// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Operation calls whose arguments do not fit the operation, shared by the loader's and the driver's tests:
// each is refused with the given message, wherever the call is written.
namespace bf::test {

struct BadArgCase {
  const char* call;  // "Type.Operation"
  const char* args;  // the call's argument keys, as JSON members ("" for none)
  const char* error;
};

inline constexpr BadArgCase kBadArgCases[] = {
    {"Recorder.Add", R"("arg": "3")", "argument 1 must be a whole number, not \"3\""},
    {"Recorder.Add", R"("arg": 3.7)", "argument 1 must be a whole number, not 3.7"},
    {"Recorder.Add", "", "takes 1 argument, given 0"},
    {"Recorder.Weigh", R"("arg": "fast")", "argument 1 must be a number, not \"fast\""},
    {"Recorder.Weigh", R"("arg": true)", "argument 1 must be a number, not true"},
    {"Recorder.Rename", R"("arg": 5)", "argument 1 must be a string, not 5"},
    {"Recorder.Bump", R"("arg": 1)", "takes 0 arguments, given 1"},
    {"Recorder.Pick", R"("args": [1])", "takes 2 arguments, given 1"},
    {"Recorder.Pick", R"("args": [1, 2])", "argument 2 must be true or false, not 2"},
    {"Recorder.Pick", R"("args": [1, true, 3])", "takes 2 arguments, given 3"},
    {"Recorder.Pick", R"("args": 1)", "\"args\" must be a list"},
    {"Recorder.Add", R"("arg": 1, "args": [1])", "give \"arg\" or \"args\", not both"},
};

inline std::string withArgs(const char* args) {
  return *args ? std::string(", ") + args : std::string();
}

}  // namespace bf::test
