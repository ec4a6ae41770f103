// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An animation clip: tracks that set properties of the animator's object or of objects below it over time,
// and events that call registered operations on the animator's object at given times. Clips live inside
// animation controller files (AnimationController.h gives the format).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Result.h"

namespace bf {

using json = nlohmann::json;

// What a track drives on its target object. Values are held in a vec4: active in x (above 0.5 is on), local
// position, local rotation (Euler degrees) and local scale in xyz, colour in rgba, alpha in x. Colour and
// alpha go to the first component of the target that is Tintable (a mesh renderer's own material, a widget
// image).
enum class TrackProperty { Active, Position, Rotation, Scale, Color, Alpha };
const char* trackPropertyName(TrackProperty p);

struct Keyframe {
  float time;  // seconds from the clip's start
  glm::vec4 value;
};

struct Track {
  std::string path;  // below the animator's object; "" is the object itself
  TrackProperty property = TrackProperty::Position;
  bool step = false;           // hold each key until the next instead of blending (active tracks always step)
  std::vector<Keyframe> keys;  // at least one, times not decreasing
  int binding = -1;            // index into the controller's bindings

  glm::vec4 sample(float t) const;
};

struct ClipEvent {
  float time;        // seconds from the clip's start
  std::string call;  // "Type.Operation", or "Operation" for the first component of the object that has it
  json args;         // the call's arguments as a list (empty when the operation takes none)
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds; a looping clip's length is more than 0
  bool loop = false;
  std::vector<Track> tracks;
  std::vector<ClipEvent> events;  // in time order

  // Where in the clip a state that has played `stateTime` seconds is: wrapped when looping, held at the end
  // otherwise.
  float localTime(float stateTime) const;
};

// Reads one clip of a controller file; `where` starts every message (file and clip name).
Result<AnimationClip> parseClip(const json& j, const std::string& name, const std::string& where);

}  // namespace bf
