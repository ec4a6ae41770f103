// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/IconSet.h"

#include <algorithm>

#include <fmt/core.h>

#include "platform/core/JsonFile.h"

namespace bf {

namespace {

struct KindName {
  const char* name;
  IconPart::Kind kind;
  size_t numbers;
};
constexpr KindName kKinds[] = {{"box", IconPart::Box, 4},
                               {"circle", IconPart::Circle, 3},
                               {"segment", IconPart::Segment, 4},
                               {"triangle", IconPart::Triangle, 6},
                               {"heart", IconPart::Heart, 1}};

Result<IconPart> partFrom(const json& j, const std::string& where) {
  if (!j.is_object()) return Error{where + ": an object was expected"};
  IconPart p;
  const KindName* found = nullptr;
  for (const KindName& k : kKinds)
    if (j.contains(k.name)) {
      if (found) return Error{fmt::format("{}: both \"{}\" and \"{}\"", where, found->name, k.name)};
      found = &k;
    }
  if (!found)
    return Error{where + ": one of \"box\", \"circle\", \"segment\", \"triangle\", \"heart\" was expected"};
  const json& v = j[found->name];
  if (!v.is_array() || v.size() != found->numbers)
    return Error{fmt::format("{}: \"{}\" takes {} numbers", where, found->name, found->numbers)};
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number())
      return Error{fmt::format("{}: \"{}\" holds {}, not a number", where, found->name, v[i].dump())};
    p.v[i] = v[i].get<float>();
  }
  p.kind = found->kind;
  for (const char* key : {"round", "outline"})
    if (j.contains(key)) {
      if (!j[key].is_number() || j[key].get<float>() < 0)
        return Error{fmt::format("{}: \"{}\" must be a number of at least 0", where, key)};
      (std::string_view(key) == "round" ? p.round : p.outline) = j[key].get<float>();
    }
  if (j.contains("cut")) {
    if (!j["cut"].is_boolean()) return Error{where + ": \"cut\" must be true or false"};
    p.cut = j["cut"].get<bool>();
  }
  return p;
}

}  // namespace

Result<IconSet> IconSet::load(const std::string& file) {
  auto doc = readJsonFile(file);
  if (!doc) return Error{doc.error()};
  const json& j = doc.value();
  if (!j.is_object() || !j.contains("icons") || !j["icons"].is_object())
    return Error{file + ": an object with an \"icons\" object was expected"};
  IconSet set;
  for (const auto& [name, parts] : j["icons"].items()) {
    std::string where = fmt::format("{}: icon \"{}\"", file, name);
    if (!parts.is_array() || parts.empty()) return Error{where + ": a list of parts was expected"};
    Icon icon{int(set.icons_.size()), name, {}};
    for (size_t i = 0; i < parts.size(); ++i) {
      auto p = partFrom(parts[i], fmt::format("{} part {}", where, i));
      if (!p) return Error{p.error()};
      icon.parts.push_back(p.value());
    }
    if (std::none_of(icon.parts.begin(), icon.parts.end(), [](const IconPart& p) { return !p.cut; }))
      return Error{where + ": every part is cut, nothing is left to draw"};
    set.icons_.push_back(std::move(icon));
  }
  return set;
}

const Icon* IconSet::find(std::string_view name) const {
  for (const Icon& i : icons_)
    if (i.name == name) return &i;
  return nullptr;
}

}  // namespace bf
