// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/anim/AnimationController.h"

#include <cmath>
#include <map>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonFile.h"
#include "platform/core/SharedFromFile.h"

namespace bf {

namespace {

Result<AnimParameter> parseParameter(const std::string& name, const json& v, const std::string& where) {
  AnimParameter p;
  p.name = name;
  const json* type = v.is_object() && v.contains("type") ? &v["type"] : &v;
  static const std::map<std::string, ParamType> kinds = {{"bool", ParamType::Bool},
                                                         {"int", ParamType::Int},
                                                         {"float", ParamType::Float},
                                                         {"trigger", ParamType::Trigger}};
  auto it = type->is_string() ? kinds.find(type->get<std::string>()) : kinds.end();
  if (it == kinds.end()) return Error{where + ": type must be \"bool\", \"int\", \"float\" or \"trigger\""};
  p.type = it->second;
  if (v.is_object()) {
    for (auto& [key, d] : v.items()) {
      if (key == "type") continue;
      if (key != "default") return Error{where + ": unknown key \"" + key + "\""};
      bool fits = p.type == ParamType::Float ? d.is_number()
                  : p.type == ParamType::Int ? d.is_number_integer()
                                             : d.is_boolean();
      if (!fits)
        return Error{where + ": default does not fit its type " + std::string(paramTypeName(p.type))};
      p.defaultValue = d.is_boolean() ? (d.get<bool>() ? 1.0f : 0.0f) : d.get<float>();
    }
  }
  return p;
}

Result<Condition> parseCondition(const AnimationController& c, const json& j, const std::string& where) {
  if (!j.is_object()) return Error{where + ": a condition is an object"};
  static const std::map<std::string, ConditionOp> valued = {{"greater", ConditionOp::Greater},
                                                            {"less", ConditionOp::Less},
                                                            {"equals", ConditionOp::Equals},
                                                            {"notEquals", ConditionOp::NotEquals}};
  Condition cond;
  std::string name;
  if (j.size() == 1 && (j.contains("if") || j.contains("ifNot"))) {
    cond.op = j.contains("if") ? ConditionOp::If : ConditionOp::IfNot;
    const json& n = j.begin().value();
    if (!n.is_string()) return Error{where + ": expected a parameter name"};
    name = n.get<std::string>();
  } else if (j.size() == 2 && j.contains("param") && j["param"].is_string()) {
    name = j["param"].get<std::string>();
    bool found = false;
    for (auto& [key, v] : j.items()) {
      if (key == "param") continue;
      auto it = valued.find(key);
      if (it == valued.end() || !v.is_number()) break;
      cond.op = it->second;
      cond.value = v.get<float>();
      found = true;
    }
    if (!found)
      return Error{where +
                   ": expected {\"param\": P, \"greater\"|\"less\"|\"equals\"|\"notEquals\": number}"};
  } else {
    return Error{where +
                 ": expected {\"if\": P}, {\"ifNot\": P} or {\"param\": P, \"greater\": v} and the like"};
  }
  cond.parameter = c.parameterIndex(name);
  if (cond.parameter < 0) return Error{where + ": unknown parameter \"" + name + "\""};
  ParamType t = c.parameters[size_t(cond.parameter)].type;
  bool ok = false;
  switch (cond.op) {
    case ConditionOp::If:
      ok = t == ParamType::Bool || t == ParamType::Trigger;
      break;
    case ConditionOp::IfNot:
      ok = t == ParamType::Bool;
      break;
    case ConditionOp::Greater:
    case ConditionOp::Less:
      ok = t == ParamType::Int || t == ParamType::Float;
      break;
    case ConditionOp::Equals:
    case ConditionOp::NotEquals:
      ok = t == ParamType::Int && cond.value == std::floor(cond.value);
      break;
  }
  if (!ok)
    return Error{where + ": this test does not apply to the " + paramTypeName(t) + " \"" + name + "\""};
  return cond;
}

Result<Transition> parseTransition(const AnimationController& c, const json& j, bool anyState,
                                   const std::string& where) {
  if (!j.is_object()) return Error{where + ": a transition is an object"};
  Transition t;
  for (auto& [key, v] : j.items()) {
    if (key == "to") {
      t.to = v.is_string() ? c.stateIndex(v.get<std::string>()) : -1;
      if (t.to < 0) return Error{where + ": \"to\" names no state"};
    } else if (key == "when") {
      if (!v.is_array()) return Error{where + ": \"when\" must be a list of conditions"};
      for (size_t i = 0; i < v.size(); ++i) {
        auto cond = parseCondition(c, v[i], where + ": condition " + std::to_string(i));
        if (!cond) return Error{cond.error()};
        t.conditions.push_back(cond.value());
      }
    } else if (key == "exitTime") {
      if (!v.is_number() || v.get<float>() < 0)
        return Error{where + ": \"exitTime\" must be a number, 0 or more"};
      t.hasExitTime = true;
      t.exitTime = v.get<float>();
    } else if (key == "toSelf" && anyState) {
      if (!v.is_boolean()) return Error{where + ": \"toSelf\" must be true or false"};
      t.toSelf = v.get<bool>();
    } else {
      return Error{where + ": unknown key \"" + key + "\""};
    }
  }
  if (t.to < 0) return Error{where + ": no \"to\""};
  if (t.conditions.empty() && !t.hasExitTime)
    return Error{where + ": needs conditions, an exit time or both"};
  return t;
}

// Gives every track the index of the property it drives, one binding per (path, property).
void bindTracks(AnimationController& c) {
  for (auto& clip : c.clips)
    for (auto& track : clip.tracks) {
      int found = -1;
      for (size_t i = 0; i < c.bindings.size(); ++i)
        if (c.bindings[i].path == track.path && c.bindings[i].property == track.property) found = int(i);
      if (found < 0) {
        found = int(c.bindings.size());
        c.bindings.push_back({track.path, track.property});
      }
      track.binding = found;
    }
  for (auto& s : c.states) {
    s.animates.assign(c.bindings.size(), false);
    if (s.clip >= 0)
      for (const auto& track : c.clips[size_t(s.clip)].tracks) s.animates[size_t(track.binding)] = true;
  }
}

}  // namespace

const char* paramTypeName(ParamType t) {
  switch (t) {
    case ParamType::Bool:
      return "bool";
    case ParamType::Int:
      return "int";
    case ParamType::Float:
      return "float";
    case ParamType::Trigger:
      return "trigger";
  }
  return "bool";
}

int AnimationController::parameterIndex(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return int(i);
  return -1;
}

int AnimationController::stateIndex(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return int(i);
  return -1;
}

Result<ControllerPtr> parseController(const json& j, const std::string& path, const std::string& file) {
  if (!j.is_object()) return Error{file + ": an animation controller is a JSON object"};
  if (!j.contains("kind") || j["kind"] != "AnimationController")
    return Error{file + ": not an animation controller (\"kind\" must be \"AnimationController\")"};
  for (auto& [key, v] : j.items())
    if (key != "kind" && key != "about" && key != "parameters" && key != "entry" && key != "clips" &&
        key != "states" && key != "anyState")
      return Error{file + ": unknown key \"" + key + "\""};

  auto c = std::make_shared<AnimationController>();
  c->path = path;
  if (j.contains("parameters")) {
    if (!j["parameters"].is_object()) return Error{file + ": \"parameters\" must be an object of name: type"};
    for (auto& [name, v] : j["parameters"].items()) {
      auto p = parseParameter(name, v, file + ": parameter \"" + name + "\"");
      if (!p) return Error{p.error()};
      c->parameters.push_back(p.value());
    }
  }
  std::map<std::string, int> clipIndex;
  if (j.contains("clips")) {
    if (!j["clips"].is_object()) return Error{file + ": \"clips\" must be an object of name: clip"};
    for (auto& [name, v] : j["clips"].items()) {
      auto clip = parseClip(v, name, file + ": clip \"" + name + "\"");
      if (!clip) return Error{clip.error()};
      clipIndex[name] = int(c->clips.size());
      c->clips.push_back(std::move(clip.value()));
    }
  }
  const json* states = j.contains("states") ? &j["states"] : nullptr;
  if (!states || !states->is_array() || states->empty())
    return Error{file + ": \"states\" must list at least one state"};
  // Names first, so that transitions may lead to states listed after them.
  for (size_t i = 0; i < states->size(); ++i) {
    const json& s = (*states)[i];
    std::string where = file + ": state " + std::to_string(i);
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
        s["name"].get<std::string>().empty())
      return Error{where + ": a state is {\"name\": ..., \"clip\": ..., \"transitions\": [...]}"};
    AnimState st;
    st.name = s["name"].get<std::string>();
    if (c->stateIndex(st.name) >= 0) return Error{where + ": a second state named \"" + st.name + "\""};
    c->states.push_back(std::move(st));
  }
  for (size_t i = 0; i < states->size(); ++i) {
    const json& s = (*states)[i];
    AnimState& st = c->states[i];
    std::string where = file + ": state \"" + st.name + "\"";
    for (auto& [key, v] : s.items()) {
      if (key == "name") continue;
      if (key == "clip") {
        auto it = v.is_string() ? clipIndex.find(v.get<std::string>()) : clipIndex.end();
        if (it == clipIndex.end()) return Error{where + ": \"clip\" names no clip of this controller"};
        st.clip = it->second;
      } else if (key == "speed") {
        if (!v.is_number() || v.get<float>() < 0)
          return Error{where + ": \"speed\" must be a number, 0 or more"};
        st.speed = v.get<float>();
      } else if (key == "transitions") {
        if (!v.is_array()) return Error{where + ": \"transitions\" must be a list"};
        for (size_t k = 0; k < v.size(); ++k) {
          auto t = parseTransition(*c, v[k], false, where + ": transition " + std::to_string(k));
          if (!t) return Error{t.error()};
          st.transitions.push_back(std::move(t.value()));
        }
      } else {
        return Error{where + ": unknown key \"" + key + "\""};
      }
    }
  }
  if (j.contains("anyState")) {
    const json& any = j["anyState"];
    if (!any.is_array()) return Error{file + ": \"anyState\" must be a list of transitions"};
    for (size_t k = 0; k < any.size(); ++k) {
      auto t = parseTransition(*c, any[k], true, file + ": anyState transition " + std::to_string(k));
      if (!t) return Error{t.error()};
      c->anyState.push_back(std::move(t.value()));
    }
  }
  if (j.contains("entry")) {
    c->entry = j["entry"].is_string() ? c->stateIndex(j["entry"].get<std::string>()) : -1;
    if (c->entry < 0) return Error{file + ": \"entry\" names no state"};
  }
  bindTracks(*c);
  return ControllerPtr(std::move(c));
}

std::string controllerFile(const Assets& assets, const std::string& path) {
  if (!Assets::safeName(path)) return {};
  return assets.pathOf("resources/" + path + ".json");
}

Result<ControllerPtr> loadController(Assets& assets, const std::string& path) {
  std::string file = controllerFile(assets, path);
  if (file.empty()) return Error{"bad resource path \"" + path + "\""};
  // Every engine of the process shares the controller made from one unchanged file.
  static SharedFromFile<AnimationController> shared;
  auto r = assets.get<AnimationController>("controller", path, [&](const std::string&) {
    return shared.get(file, "no such animation controller",
                      [&](const json& j) { return parseController(j, path, file); });
  });
  return r;
}

Status FieldCodec<ControllerPtr>::load(const json& j, ControllerPtr& c, const LoadContext& ctx) {
  if (j.is_null()) {
    c = nullptr;
    return {};
  }
  if (!j.is_string()) return Status::fail("expected a resource path or null");
  if (!ctx.engine) return Status::fail("no engine to load controllers from");
  auto r = loadController(ctx.engine->assets(), j.get<std::string>());
  if (!r) return Status::fail(r.error());
  c = r.value();
  return {};
}

}  // namespace bf
