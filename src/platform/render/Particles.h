// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Specks of light thrown from a point for a moment: the sparks of a bounce, the debris of a break. Only seen:
// they are no physics bodies, draw their scatter from the cosmetic random source and change nothing that a
// run reads, so a run plays the same with or without them. At most kMax live at once, so a frame's cost has a
// bound; a burst that finds the pool full takes the places of the oldest.
//
// RenderSystem owns one and moves it at the end of every frame by the frame's game time (slow motion slows
// the sparks too; a pause holds them). The desktop backend draws each live speck as a small glow of its
// colour, fading as fade() says; headless it is state only.
#include <vector>

#include "platform/core/Math.h"

namespace bf {

class Random;

struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};  // world units per second
  Color color;
  float size = 0;      // radius, world units
  float age = 0;       // seconds of game time
  float lifetime = 0;  // seconds of game time
  float gravity = 0;   // world units per second squared, downwards
  // 1 when new, down to 0 at the end of its life.
  float fade() const { return lifetime > 0 ? 1.0f - age / lifetime : 0.0f; }
};

class Particles {
 public:
  static constexpr size_t kMax = 160;

  struct Burst {
    Vec3 at{0};
    Vec3 direction{0, 1, 0};  // the way the specks fly (need not be of unit length)
    float spread = 0.6f;      // 0 all along `direction`, 1 anywhere in the half space it points into
    int count = 10;
    float speed = 6;  // world units per second, the fastest speck
    float lifetime = 0.45f;
    float size = 0.18f;  // radius, world units
    Color color{1, 1, 1, 1};
    float gravity = 14;  // world units per second squared, downwards
  };
  void burst(const Burst& b, Random& random);

  // Moves every speck by `dt` seconds and drops those at the end of their life.
  void step(float dt);
  void clear() { live_.clear(); }

  const std::vector<Particle>& live() const { return live_; }

 private:
  std::vector<Particle> live_;  // oldest first
};

}  // namespace bf
