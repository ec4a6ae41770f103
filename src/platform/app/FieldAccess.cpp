// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/app/FieldAccess.h"

#include <map>

#include "platform/app/Scenario.h"
#include "platform/core/Engine.h"

namespace bf {

namespace {

struct Statics {
  std::function<json(Engine&)> get;
  std::function<bool(Engine&, const std::string&, const json&)> set;
};
// A local static, so that a registration running during static initialisation of another file
// finds the map already constructed.
std::map<std::string, Statics, std::less<>>& statics() {
  static std::map<std::string, Statics, std::less<>> s;
  return s;
}

// An object's own field; `set` is null for those that are read only.
struct ObjectField {
  const char* name;
  json (*get)(const Object&);
  Status (*set)(Object&, const json&);
};

Status readVec3(const json& v, Vec3& out) {
  return FieldCodec<Vec3>::load(v, out, LoadContext{});
}

const ObjectField kObjectFields[] = {
    {"name", [](const Object& o) { return json(o.name()); }, nullptr},
    {"tag", [](const Object& o) { return json(o.tag()); }, nullptr},
    {"active", [](const Object& o) { return json(o.active()); },
     [](Object& o, const json& v) {
       if (!v.is_boolean()) return Status::fail("\"active\" takes true or false");
       o.setActive(v.get<bool>());
       return Status{};
     }},
    {"activeInTree", [](const Object& o) { return json(o.activeInTree()); }, nullptr},
    {"position", [](const Object& o) { return FieldCodec<Vec3>::save(o.position()); },
     [](Object& o, const json& v) {
       Vec3 p;
       Status s = readVec3(v, p);
       if (s) o.setPosition(p);
       return s;
     }},
    {"localPosition", [](const Object& o) { return FieldCodec<Vec3>::save(o.localPosition()); },
     [](Object& o, const json& v) {
       Vec3 p;
       Status s = readVec3(v, p);
       if (s) o.setLocalPosition(p);
       return s;
     }},
    {"rotation", [](const Object& o) { return FieldCodec<Quat>::save(o.rotation()); }, nullptr},
};

const ObjectField* objectField(std::string_view name) {
  for (const ObjectField& f : kObjectFields)
    if (name == f.name) return &f;
  return nullptr;
}

// Splits at the first dot: "Player.curState" gives {"Player", "curState"}, while "position" gives
// {"", "position"}. An empty type sends the callers to the object's own fields.
std::pair<std::string, std::string> splitField(const std::string& f) {
  size_t dot = f.find('.');
  if (dot == std::string::npos) return {"", f};
  return {f.substr(0, dot), f.substr(dot + 1)};
}

// Compares the exact registered type name and takes the first match, so a second component of the
// same type is not reachable by name.
Component& componentOf(Object& o, const std::string& type) {
  for (auto& c : o.components())
    if (c->typeInfo().name == type) return *c;
  throw ScenarioError("no " + type + " on \"" + o.path() + "\"");
}

// The 7 is the length of "static:", so callers must have checked isStatic first:
// "static:CharacterChoices" is looked up as "CharacterChoices".
const Statics& staticNamed(const std::string& path) {
  auto it = statics().find(path.substr(7));
  if (it == statics().end()) throw ScenarioError("unknown static \"" + path + "\"");
  return it->second;
}

bool isStatic(const std::string& path) {
  return path.rfind("static:", 0) == 0;
}

}  // namespace

bool registerScenarioStatic(const std::string& name, std::function<json(Engine&)> get,
                            std::function<bool(Engine&, const std::string&, const json&)> set) {
  statics()[name] = {std::move(get), std::move(set)};
  return true;
}

Object& FieldAccess::resolve(const std::string& path) const {
  Object* o = engine_.resolvePath(path);
  if (!o) throw ScenarioError("no object at path \"" + path + "\"");
  return *o;
}

json FieldAccess::get(const std::string& path, const std::string& field) const {
  if (isStatic(path)) {
    json all = staticNamed(path).get(engine_);
    if (!all.contains(field)) throw ScenarioError("unknown field \"" + field + "\" of " + path);
    return all[field];
  }
  Object& o = resolve(path);
  auto [type, name] = splitField(field);
  if (type.empty()) {
    const ObjectField* f = objectField(name);
    if (!f) throw ScenarioError("unknown object field \"" + field + "\"");
    return f->get(o);
  }
  Component& c = componentOf(o, type);
  if (name == "enabled") return c.enabled();
  const FieldInfo* f = c.typeInfo().field(name);
  if (!f) throw ScenarioError("unknown field \"" + field + "\"");
  return f->get(c);
}

void FieldAccess::set(const std::string& path, const std::string& field, const json& value) const {
  if (isStatic(path)) {
    const Statics& s = staticNamed(path);
    if (!s.set || !s.set(engine_, field, value))
      throw ScenarioError("cannot set \"" + field + "\" of " + path);
    return;
  }
  Object& o = resolve(path);
  auto [type, name] = splitField(field);
  if (type.empty()) {
    const ObjectField* f = objectField(name);
    if (!f) throw ScenarioError("unknown object field \"" + field + "\"");
    if (!f->set) throw ScenarioError("\"" + field + "\" cannot be set");
    if (Status s = f->set(o, value); !s) throw ScenarioError(s.error());
    return;
  }
  Component& c = componentOf(o, type);
  if (name == "enabled") {
    if (!value.is_boolean()) throw ScenarioError(field + ": expected true or false");
    c.setEnabled(value.get<bool>());
    return;
  }
  const FieldInfo* f = c.typeInfo().field(name);
  if (!f) throw ScenarioError("unknown field \"" + field + "\"");
  LoadContext ctx{&engine_, "scenario", &o};
  if (Status s = f->set(c, value, ctx); !s) throw ScenarioError(field + ": " + s.error());
}

json FieldAccess::dump(const std::string& path) const {
  if (isStatic(path)) return staticNamed(path).get(engine_);
  Object& o = resolve(path);
  json d = json::object();
  for (const ObjectField& f : kObjectFields) d[f.name] = f.get(o);
  json comps = json::object();
  for (auto& c : o.components()) {
    json fields = {{"enabled", c->enabled()}};
    for (auto& f : c->typeInfo().fields) fields[f.name] = f.get(*c);
    comps[c->typeInfo().name] = fields;
  }
  d["components"] = comps;
  json kids = json::array();
  for (Object* k : o.children())
    if (!k->removed()) kids.push_back(k->name());
  d["children"] = kids;
  return d;
}

}  // namespace bf
