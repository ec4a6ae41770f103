// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An animation controller: named parameters, states that play clips, and transitions between states on
// parameter conditions. Controllers are resources, read once per engine from assets/resources/<path>.json
// through the Assets cache ("Animations/Player/CubePlayer/CubePlayerAnimController").
//
// File format (every key but "kind" and "states" optional):
//   {
//     "kind": "AnimationController",
//     "about": "free text for whoever edits the file",
//     "parameters": {"Idle": "trigger", "IsGlitch": "bool", "Index": "int",
//                    "Speed": {"type": "float", "default": 1}},
//     "entry": "Idle",                        // the state played first; the first state when left out
//     "clips": {
//       "Bob": {"length": 1.2, "loop": true,  // length defaults to the last key or event time
//               "tracks": [{"path": "Sphere", "property": "position", "interpolation": "linear",
//                           "keys": [[0, [0, 0, 0]], [0.6, [0, 0.1, 0]], [1.2, [0, 0, 0]]]}],
//               "events": [{"time": 0.6, "call": "SoundManager.PlayClip", "arg": 3}]}
//     },
//     "states": [{"name": "Idle", "clip": "Bob", "speed": 1,
//                 "transitions": [{"to": "Fall", "when": [{"if": "Falling"}], "exitTime": 0.5}]}],
//     "anyState": [{"to": "Dead", "when": [{"if": "isDead"}], "toSelf": false}]
//   }
//
// Parameters: "bool", "int", "float" (with an optional "default") and "trigger" (a bool that a transition
// using it turns off again; it stays set until then or until reset).
// Tracks: "active" (true/false, always stepped), "position", "rotation" (Euler degrees) and "scale"
// ([x, y, z], local to the parent), "color" ([r, g, b, a] or "#rrggbb") and "alpha" (a number);
// "interpolation" is "linear" (the default) or "step". Paths are below the animator's object, "" for the
// object itself.
// Events call a registered operation on the animator's object: "Type.Operation", or just "Operation" for the
// first component that has it; "arg" is given when the operation takes one.
// Conditions: {"if": P} (bool true or trigger set), {"ifNot": P} (bool false), {"param": P, "greater": v} and
// {"param": P, "less": v} (int and float), {"param": P, "equals": v} and {"param": P, "notEquals": v} (int).
// A transition needs all its conditions true and, with "exitTime", the state to have played at least that
// many clip lengths (0.5: half the clip; 1: all of it; a state without a clip has always played all of it);
// it needs conditions, an exit time or both. Any-state transitions are tried first and skip the state that
// is already playing unless "toSelf" is true. Transitions are instant (no cross-fade).
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Result.h"

namespace bf {

class Assets;

enum class ParamType { Bool, Int, Float, Trigger };
const char* paramTypeName(ParamType t);

struct AnimParameter {
  std::string name;
  ParamType type = ParamType::Bool;
  float defaultValue = 0;  // bools and triggers: 0 or 1; ints: a whole number
};

enum class ConditionOp { If, IfNot, Greater, Less, Equals, NotEquals };

struct Condition {
  int parameter = -1;
  ConditionOp op = ConditionOp::If;
  float value = 0;
};

struct Transition {
  int to = -1;
  std::vector<Condition> conditions;
  bool hasExitTime = false;
  float exitTime = 0;   // in clip lengths
  bool toSelf = false;  // any-state transitions only: may restart the state that is already playing
};

struct AnimState {
  std::string name;
  int clip = -1;  // index into clips; -1 plays nothing
  float speed = 1;
  std::vector<Transition> transitions;
  std::vector<bool> animates;  // per binding: whether this state's clip drives it
};

// A property that some clip of the controller drives: resolved once per animator.
struct PropertyBinding {
  std::string path;
  TrackProperty property;
};

struct AnimationController {
  std::string path;  // the resource path it was loaded from
  std::vector<AnimParameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimState> states;
  std::vector<Transition> anyState;
  std::vector<PropertyBinding> bindings;
  int entry = 0;

  int parameterIndex(std::string_view name) const;
  int stateIndex(std::string_view name) const;
};

using ControllerPtr = std::shared_ptr<const AnimationController>;

// Reads a controller from JSON; messages start with `file`.
Result<ControllerPtr> parseController(const json& j, const std::string& path, const std::string& file);
// The file of a resource path: assets/resources/<path>.json. Empty when the path could leave
// assets/resources.
std::string controllerFile(const Assets& assets, const std::string& path);
// The controller at a resource path, read once per engine. Errors name the file and what is wrong.
Result<ControllerPtr> loadController(Assets& assets, const std::string& path);

// A scene value naming a controller by resource path, or null for none.
template <>
struct FieldCodec<ControllerPtr> {
  static json save(const ControllerPtr& c) { return c ? json(c->path) : json(nullptr); }
  static Status load(const json& j, ControllerPtr& c, const LoadContext& ctx);
};

}  // namespace bf
