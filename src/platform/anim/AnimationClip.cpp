// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Event.h"
#include "platform/core/FieldCodec.h"

namespace bf {

namespace {

constexpr TrackProperty kProperties[] = {TrackProperty::Active,   TrackProperty::Position,
                                         TrackProperty::Rotation, TrackProperty::Scale,
                                         TrackProperty::Color,    TrackProperty::Alpha};

// Packs a key's value into the vec4 layout of its property, with unused components at 0: true for
// an active track becomes (1, 0, 0, 0). The JSON type has to fit the property, so the property
// must be known first.
Result<glm::vec4> parseValue(TrackProperty p, const json& v) {
  LoadContext ctx;
  switch (p) {
    case TrackProperty::Active:
      if (!v.is_boolean()) return Error{"expected true or false"};
      return glm::vec4(v.get<bool>() ? 1.0f : 0.0f, 0, 0, 0);
    case TrackProperty::Position:
    case TrackProperty::Rotation:
    case TrackProperty::Scale: {
      Vec3 x;
      if (Status s = FieldCodec<Vec3>::load(v, x, ctx); !s) return Error{s.error()};
      return glm::vec4(x, 0);
    }
    case TrackProperty::Color: {
      Color c;
      if (Status s = FieldCodec<Color>::load(v, c, ctx); !s) return Error{s.error()};
      return glm::vec4(c.r, c.g, c.b, c.a);
    }
    case TrackProperty::Alpha:
      if (!v.is_number()) return Error{"expected a number"};
      return glm::vec4(v.get<float>(), 0, 0, 0);
  }
  return Error{"unknown property"};
}

Result<Track> parseTrack(const json& j, const std::string& where) {
  if (!j.is_object()) return Error{where + ": a track is an object"};
  Track t;
  bool haveProperty = false;
  for (auto& [key, v] : j.items()) {
    if (key == "path") {
      if (!v.is_string()) return Error{where + ": \"path\" must be a string"};
      t.path = v.get<std::string>();
    } else if (key == "property") {
      // Names are matched through trackPropertyName, so parsing and messages share one spelling;
      // the list in the error text below has to be kept in step by hand.
      for (TrackProperty p : kProperties)
        if (v.is_string() && v.get<std::string>() == trackPropertyName(p)) {
          t.property = p;
          haveProperty = true;
        }
      if (!haveProperty)
        return Error{where + ": \"property\" must be one of active, position, rotation, scale, color, alpha"};
    } else if (key == "interpolation") {
      if (v != "linear" && v != "step")
        return Error{where + ": \"interpolation\" must be \"linear\" or \"step\""};
      t.step = v == "step";
    } else if (key != "keys") {
      // Keys are only let through in this loop, and any other unknown name is refused, so a
      // misspelt setting is reported instead of being ignored.
      return Error{where + ": unknown key \"" + key + "\""};
    }
  }
  if (!haveProperty) return Error{where + ": no \"property\""};
  // Done after the loop, so it overrides an explicit "linear": on and off have nothing between
  // them to blend.
  if (t.property == TrackProperty::Active) t.step = true;
  // Read after the loop, because parseValue needs the property whatever the order of the entries.
  // The contains test comes first, since a const json must not be indexed with an absent key.
  const json* keys = j.contains("keys") ? &j["keys"] : nullptr;
  if (!keys || !keys->is_array() || keys->empty())
    return Error{where + ": \"keys\" must be a list of [time, value]"};
  for (size_t i = 0; i < keys->size(); ++i) {
    const json& k = (*keys)[i];
    std::string at = where + ": key " + std::to_string(i);
    if (!k.is_array() || k.size() != 2 || !k[0].is_number()) return Error{at + ": expected [time, value]"};
    float time = k[0].get<float>();
    if (time < 0) return Error{at + ": time must not be negative"};
    // Equal times are allowed and make a jump: keys at 1, 1 and 2 seconds change value at once at
    // 1.
    if (!t.keys.empty() && time < t.keys.back().time) return Error{at + ": keys must be in time order"};
    auto v = parseValue(t.property, k[1]);
    if (!v) return Error{at + ": " + v.error()};
    t.keys.push_back({time, v.value()});
  }
  return t;
}

// Reads one event, which needs a time of 0 or more and a call that is not empty; whether the
// called operation exists is not checked here but shows when the event fires.
Result<ClipEvent> parseEvent(const json& j, const std::string& where) {
  if (!j.is_object() || !j.contains("time") || !j["time"].is_number() || !j.contains("call") ||
      !j["call"].is_string() || j["call"].get<std::string>().empty())
    return Error{where + ": an event is {\"time\": seconds, \"call\": \"Type.Operation\", \"arg\": value}"};
  for (auto& [key, v] : j.items())
    if (key != "time" && key != "call" && key != "arg" && key != "args")
      return Error{where + ": unknown key \"" + key + "\""};
  auto args = callArgs(j);
  if (!args) return Error{where + ": " + args.error()};
  ClipEvent e{j["time"].get<float>(), j["call"].get<std::string>(), std::move(args.value())};
  if (e.time < 0) return Error{where + ": time must not be negative"};
  return e;
}

}  // namespace

const char* trackPropertyName(TrackProperty p) {
  switch (p) {
    case TrackProperty::Active:
      return "active";
    case TrackProperty::Position:
      return "position";
    case TrackProperty::Rotation:
      return "rotation";
    case TrackProperty::Scale:
      return "scale";
    case TrackProperty::Color:
      return "color";
    case TrackProperty::Alpha:
      return "alpha";
  }
  return "position";
}

// Holds the first value before the first key and the last value after the last one. It needs at
// least one key, which parseTrack ensures.
glm::vec4 Track::sample(float t) const {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Finds the first key later than t. The two returns above leave t strictly between the first and
  // last times, so there is always a key here and one before it. Of several keys at the same time,
  // the last becomes a.
  auto next =
      std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  if (step || b.time <= a.time) return a.value;
  // With keys at 1 and 3 seconds, t = 1.5 gives a blend of 0.25. Rotations are blended as plain
  // angles, so halfway from 350 to 10 degrees is 180, not 0.
  return glm::mix(a.value, b.value, (t - a.time) / (b.time - a.time));
}

float AnimationClip::localTime(float stateTime) const {
  // Keeps a length of 0 away from fmod. With a length of 2, a state time of 5 gives 1 when looping
  // and 2 when not.
  if (length <= 0) return 0;
  if (loop) return std::fmod(stateTime, length);
  return std::min(stateTime, length);
}

Result<AnimationClip> parseClip(const json& j, const std::string& name, const std::string& where) {
  if (!j.is_object()) return Error{where + ": a clip is an object"};
  AnimationClip c;
  c.name = name;
  bool haveLength = false;
  for (auto& [key, v] : j.items()) {
    if (key == "length") {
      if (!v.is_number() || v.get<float>() < 0)
        return Error{where + ": \"length\" must be a number of seconds"};
      c.length = v.get<float>();
      haveLength = true;
    } else if (key == "loop") {
      if (!v.is_boolean()) return Error{where + ": \"loop\" must be true or false"};
      c.loop = v.get<bool>();
    } else if (key == "tracks") {
      if (!v.is_array()) return Error{where + ": \"tracks\" must be a list"};
      for (size_t i = 0; i < v.size(); ++i) {
        auto t = parseTrack(v[i], where + ": track " + std::to_string(i));
        if (!t) return Error{t.error()};
        c.tracks.push_back(std::move(t.value()));
      }
    } else if (key == "events") {
      if (!v.is_array()) return Error{where + ": \"events\" must be a list"};
      for (size_t i = 0; i < v.size(); ++i) {
        auto e = parseEvent(v[i], where + ": event " + std::to_string(i));
        if (!e) return Error{e.error()};
        c.events.push_back(std::move(e.value()));
      }
    } else {
      return Error{where + ": unknown key \"" + key + "\""};
    }
  }
  // A stable sort keeps events of the same time in the order of the file, which is the order they
  // fire in.
  std::stable_sort(c.events.begin(), c.events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  // Without a given length the clip lasts to its latest key or event: a last key at 1.5 and an
  // event at 2 make it 2 seconds. A given length is kept even if keys lie beyond it.
  if (!haveLength) {
    for (const auto& t : c.tracks) c.length = std::max(c.length, t.keys.back().time);
    for (const auto& e : c.events) c.length = std::max(c.length, e.time);
  }
  // Playback wraps by this length and steps from one repeat of an event to the next by it, so 0
  // would never get past the first.
  if (c.loop && c.length <= 0) return Error{where + ": a looping clip needs a length above 0"};
  return c;
}

}  // namespace bf
