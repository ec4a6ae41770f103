// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a JSON file from outside the program (scenes, templates, sound recipes, materials, controllers,
// scenarios) without ever throwing or recursing without bound: only a regular file is opened (a FIFO or a
// device would block or never end), it holds exactly one JSON value with nothing after it (not even a NUL and
// junk), nested no deeper than kMaxJsonDepth, and every number in it fits a double. Errors name the file.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace bf {

using json = nlohmann::json;

// Far above anything a real file needs (a scene's deepest object is a dozen levels of JSON), and far below
// what would overflow the stack of a reader that walks the value recursively.
inline constexpr int kMaxJsonDepth = 256;

// The text as one JSON value; errors say what is wrong and at which byte, without a file name.
Result<json> parseJsonText(std::string_view text);
// The file's text as one JSON value; errors start with the file's path, and a file that is not there is
// "<path>: <missing>".
Result<json> readJsonFile(const std::string& file, const char* missing = "cannot open the file");
// The same, read every time but parsed only when the text differs from the last read of that path in this
// process: every engine loading the same unchanged scene or template shares one parsed value, which never
// changes once made.
Result<std::shared_ptr<const json>> readSharedJsonFile(const std::string& file,
                                                       const char* missing = "cannot open the file");

// A settings file read as JSON and made into a T by `parse` (which gets the value and the file's path for its
// messages); a fault that `parse` did not foresee is reported with the file's path too.
template <class T>
Result<T> parseJsonFile(const std::string& file, Result<T> (*parse)(const json&, const std::string&)) {
  auto j = readJsonFile(file, "cannot be read");
  if (!j) return Error{j.error()};
  try {
    return parse(j.value(), file);
  } catch (const std::exception& e) {
    return Error{file + ": " + e.what()};
  }
}

}  // namespace bf
