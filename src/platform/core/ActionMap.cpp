// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/ActionMap.h"

#include <algorithm>

#include <fmt/core.h>

#include "platform/core/JsonFile.h"

namespace bf {

namespace {

Result<std::vector<std::string>> names(const json& j, const char* field, const std::string& where) {
  std::vector<std::string> out;
  if (!j.contains(field)) return out;
  if (!j[field].is_array()) return Error{fmt::format("{}: \"{}\" must be a list of names", where, field)};
  for (const json& n : j[field]) {
    if (!n.is_string() || n.get<std::string>().empty())
      return Error{fmt::format("{}: \"{}\" holds {}, which is not a name", where, field, n.dump())};
    out.push_back(n.get<std::string>());
  }
  return out;
}

}  // namespace

Result<ActionMap> ActionMap::load(const std::string& file) {
  auto doc = readJsonFile(file);
  if (!doc) return Error{doc.error()};
  const json& j = doc.value();
  if (!j.is_object() || !j.contains("actions") || !j["actions"].is_array())
    return Error{file + ": an object with an \"actions\" list was expected"};
  std::vector<ActionDef> defs;
  for (const json& a : j["actions"]) {
    std::string where = fmt::format("{}: action {}", file, defs.size());
    if (!a.is_object() || !a.contains("name") || !a["name"].is_string() ||
        a["name"].get<std::string>().empty())
      return Error{where + ": an object with a \"name\" was expected"};
    ActionDef d;
    d.name = a["name"].get<std::string>();
    where = fmt::format("{}: action \"{}\"", file, d.name);
    if (std::any_of(defs.begin(), defs.end(), [&](const ActionDef& o) { return o.name == d.name; }))
      return Error{where + " is declared twice"};
    auto keys = names(a, "keys", where);
    if (!keys) return Error{keys.error()};
    auto buttons = names(a, "buttons", where);
    if (!buttons) return Error{buttons.error()};
    d.keys = std::move(keys.value());
    d.buttons = std::move(buttons.value());
    defs.push_back(std::move(d));
  }
  if (defs.size() > size_t(kMaxActions))
    return Error{
        fmt::format("{}: {} actions, at most {} are kept per frame", file, defs.size(), kMaxActions)};
  auto rebindable = names(j, "rebindable", file);
  if (!rebindable) return Error{rebindable.error()};
  ActionMap map(std::move(defs), std::move(rebindable.value()));
  for (const std::string& r : map.rebindable_)
    if (map.find(r) == kNoAction || map.defaultKeys(r).empty())
      return Error{
          fmt::format("{}: \"rebindable\" names \"{}\", which is not an action with a key", file, r)};
  return map;
}

ActionId ActionMap::find(std::string_view name) const {
  for (size_t i = 0; i < actions_.size(); ++i)
    if (actions_[i].name == name) return ActionId(i);
  return kNoAction;
}

const std::vector<std::string>& ActionMap::defaultKeys(std::string_view action) const {
  static const std::vector<std::string> none;
  ActionId a = find(action);
  return a == kNoAction ? none : actions_[size_t(a)].keys;
}

uint16_t ActionMap::bound(std::string_view name, std::vector<std::string> ActionDef::*list) const {
  uint16_t bits = 0;
  for (size_t i = 0; i < actions_.size(); ++i) {
    const auto& l = actions_[i].*list;
    if (std::find(l.begin(), l.end(), name) != l.end()) bits |= uint16_t(1u << i);
  }
  return bits;
}

}  // namespace bf
