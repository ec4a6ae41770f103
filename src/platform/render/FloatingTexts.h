// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Short texts that rise from a place in the world and fade: the "+N" where points were won. Only seen; at
// most kMax at once (a new one takes the place of the oldest). RenderSystem owns one and ages it at the end
// of every frame by real time, so that slow motion does not leave a gain hanging. The desktop backend draws
// each at positionOf() over the world, under the widgets, in its colour at fade() of its alpha.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace bf {

struct FloatingText {
  std::u16string text;
  Vec3 at;  // where it rose from
  Color color;
  float age = 0;  // seconds of real time
};

class FloatingTexts {
 public:
  static constexpr size_t kMax = 6;
  static constexpr float kLifetime = 1.1f;  // seconds
  static constexpr float kRise = 2.2f;      // world units over its life
  static constexpr float kFontSize = 76;    // reference pixels

  void add(std::u16string text, Vec3 at, Color color);
  void step(float realDelta);
  void clear() { live_.clear(); }
  const std::vector<FloatingText>& live() const { return live_; }

  // Rising quickly at first, then slowing.
  static Vec3 positionOf(const FloatingText& t) {
    float u = t.age / kLifetime;
    return t.at + Vec3(0, kRise * (1 - (1 - u) * (1 - u)), 0);
  }
  // Fully there for the first half of its life, then fading out.
  static float fade(const FloatingText& t) {
    float u = t.age / kLifetime;
    return u < 0.5f ? 1.0f : u >= 1 ? 0.0f : 2 * (1 - u);
  }

 private:
  std::vector<FloatingText> live_;  // oldest first
};

}  // namespace bf
