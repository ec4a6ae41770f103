// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the scenario driver can read and write by path and field name, for `get`, `set`, `dump` and
// `wait_until`: an object's own fields ("position", "localPosition", "rotation", "active", "activeInTree",
// "name", "tag"), "Type.enabled" on every component, every registered field ("Player.curState"), and the
// game's statics
// ("static:CharacterChoices"). Errors throw ScenarioError with the message the driver prints.
#include <nlohmann/json.hpp>
#include <string>

namespace bf {

class Engine;
class Object;
using json = nlohmann::json;

class FieldAccess {
 public:
  explicit FieldAccess(Engine& engine) : engine_(engine) {}
  json get(const std::string& path, const std::string& field) const;
  void set(const std::string& path, const std::string& field, const json& value) const;
  // The object's own fields, each component's fields (with "enabled"), and the names of its children; for a
  // static, every field of it.
  json dump(const std::string& path) const;

 private:
  Object& resolve(const std::string& path) const;
  Engine& engine_;
};

}  // namespace bf
