// SPDX-License-Identifier: GPL-3.0-or-later
#include "progression/SaveCommand.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include <fmt/core.h>

#include "platform/core/AtomicFile.h"
#include "platform/core/Format.h"
#include "progression/ChoiceData.h"
#include "progression/ProgressionData.h"
#include "progression/SaveClasses.h"
#include "progression/SettingsData.h"

namespace bf {

namespace {

constexpr const char* kUsage =
    "usage: bitfall save dump FILE\n"
    "       bitfall save write FILE --kind progression|choice|settings Field=Value ...\n";

// Floats as the shortest decimal that reads back as the same float ("0.1", not 0.10000000149011612).
nlohmann::ordered_json floatJson(float v) {
  // JSON has no numbers for these, so they are given as strings.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  std::array<char, 32> buf;
  auto end = std::to_chars(buf.data(), buf.data() + buf.size(), v).ptr;
  double d = 0;
  // Reading the float's shortest text back as a double gives the double whose own shortest text
  // has the same digits; converting `v` directly would bring out the float's rounding error.
  std::from_chars(buf.data(), end, d);
  return d;
}

int dump(const std::string& file, std::ostream& out, std::ostream& err) {
  std::array<uint8_t, kMaxSaveFileSize> buffer;
  Result<size_t> size = readSmallFile(file, buffer);
  if (!size) {
    err << "bitfall save: cannot read " << file << ": " << size.error() << "\n";
    return 1;
  }
  Result<SaveRecord> rec = decodeSaveRecord(std::span(buffer).first(*size), gameSaveClasses());
  if (!rec) {
    err << "bitfall save: cannot read " << file << ": " << rec.error() << "\n";
    return 1;
  }
  if (!rec->cls) {
    err << "bitfall save: " << file << " holds a record of the class \"" << shownText(rec->className)
        << "\", which is not one of the game's save classes\n";
    return 1;
  }
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  const auto& members = rec->cls->members;
  for (size_t i = 0; i < members.size(); ++i) {
    std::string name(members[i].name);
    const SaveValue& v = rec->values[i];
    if (auto* f = std::get_if<float>(&v))
      fields[name] = floatJson(*f);
    else if (auto* n = std::get_if<int32_t>(&v))
      fields[name] = *n;
    else
      fields[name] = std::get<bool>(v);
  }
  nlohmann::ordered_json j;
  j["class"] = std::string(rec->cls->name);
  j["fields"] = fields;
  out << j.dump(2) << "\n";
  return 0;
}

const char* kindOfValue(SaveType type) {
  switch (type) {
    case SaveType::Int32:
      return "a whole number in the 32-bit range";
    case SaveType::Single:
      return "a finite number";
    case SaveType::Boolean:
      return "true or false";
  }
  return "";
}

// Reads `text` as a value of the member; "" when it is one the game would load, else what is wrong with it.
std::string parseValue(const SaveMember& m, std::string_view text, SaveValue& v) {
  const char* first = text.data();
  const char* last = first + text.size();
  const std::string quoted = fmt::format("\"{}\"", text);
  const std::string notOfKind = fmt::format("must be {}, not {}", kindOfValue(m.type), quoted);
  switch (m.type) {
    case SaveType::Int32: {
      int32_t n;
      auto [p, ec] = std::from_chars(first, last, n);
      if (ec != std::errc() || p != last) return notOfKind;
      v = n;
      return rangeProblem(m, n);
    }
    case SaveType::Single: {
      float f;
      auto [p, ec] = std::from_chars(first, last, f);
      if (p != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) return notOfKind;
      if (ec == std::errc::result_out_of_range) {
        double d = 0;
        std::from_chars(first, last, d);
        return fmt::format("{} is {}", quoted,
                           std::fabs(d) < 1
                               ? "too close to 0 for a 32-bit float: write 0, or a size of at least 1.2e-38"
                               : "too large for a 32-bit float, which holds at most about 3.4e38");
      }
      if (!std::isfinite(f)) return notOfKind;
      v = f;
      return rangeProblem(m, f);
    }
    case SaveType::Boolean:
      if (text == "true" || text == "1")
        v = true;
      else if (text == "false" || text == "0")
        v = false;
      else
        return notOfKind;
      return {};
  }
  return notOfKind;
}

int write(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::string& file = args[1];
  std::string kind;
  std::vector<std::string> assignments;
  bool kindGiven = false;
  for (size_t i = 2; i < args.size(); ++i) {
    bool isKind = args[i] == "--kind" || args[i].rfind("--kind=", 0) == 0;
    if (isKind && kindGiven) {
      err << "bitfall save: --kind is given twice; give it once\n";
      return 2;
    }
    kindGiven = kindGiven || isKind;
    if (args[i] == "--kind") {
      if (i + 1 == args.size()) {
        err << "bitfall save: --kind needs progression, choice or settings\n";
        return 2;
      }
      kind = args[++i];
    } else if (args[i].rfind("--kind=", 0) == 0) {
      kind = args[i].substr(7);
    } else {
      assignments.push_back(args[i]);
    }
  }
  const SaveClass* cls = nullptr;
  if (kind == "progression")
    cls = &saveClassOf<ProgressionData>();
  else if (kind == "choice")
    cls = &saveClassOf<ChoiceData>();
  else if (kind == "settings")
    cls = &saveClassOf<SettingsData>();
  if (!cls) {
    err << "bitfall save: --kind must be progression, choice or settings"
        << (kind.empty() ? "" : ", not \"" + kind + "\"") << "\n";
    return 2;
  }

  const auto& members = cls->members;
  std::array<SaveValue, kMaxSaveMembers> values{};
  std::array<bool, kMaxSaveMembers> given{};
  for (size_t i = 0; i < members.size(); ++i) {
    switch (members[i].type) {
      case SaveType::Int32:
        values[i] = int32_t(0);
        break;
      case SaveType::Single:
        values[i] = 0.0f;
        break;
      case SaveType::Boolean:
        values[i] = false;
        break;
    }
  }
  for (const std::string& a : assignments) {
    size_t eq = a.find('=');
    std::string name = a.substr(0, eq);
    size_t index = members.size();
    for (size_t i = 0; i < members.size(); ++i)
      if (members[i].name == name) index = i;
    if (eq == std::string::npos || index == members.size()) {
      err << "bitfall save: \"" << a << "\" is not Field=Value with a field of " << cls->name << " (";
      for (size_t i = 0; i < members.size(); ++i) err << (i ? ", " : "") << members[i].name;
      err << ")\n";
      return 2;
    }
    if (given[index]) {
      err << "bitfall save: " << name << " is given twice\n";
      return 2;
    }
    given[index] = true;
    if (std::string why = parseValue(members[index], std::string_view(a).substr(eq + 1), values[index]);
        !why.empty()) {
      // A range problem names the field itself.
      err << "bitfall save: " << (why.starts_with("the value of") ? why : "the value of " + name + " " + why)
          << "\n";
      return 2;
    }
  }

  std::vector<uint8_t> bytes = encodeSaveRecord(*cls, std::span(values).first(members.size()));
  if (Status s = replaceFile(file, bytes); !s) {
    err << "bitfall save: could not write " << file << ": " << s.error() << "\n";
    return 1;
  }
  out << "wrote " << file << ": " << cls->name << ", " << bytes.size() << " bytes\n";
  return 0;
}

}  // namespace

int runSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Help that was asked for goes to `out` and counts as success; the same text after wrong
  // arguments goes to `err` with code 2.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    out << kUsage;
    return 0;
  }
  if (args.size() == 2 && args[0] == "dump") return dump(args[1], out, err);
  // "write FILE" with nothing after it also goes through, so that write can report the missing
  // --kind itself.
  if (args.size() >= 2 && args[0] == "write") return write(args, out, err);
  err << kUsage;
  return 2;
}

}  // namespace bf
