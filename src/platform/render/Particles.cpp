// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/Particles.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/Random.h"

namespace bf {

namespace {

// Air drag: a speck keeps this share of its speed each second, so a burst spreads and then hangs.
constexpr float kKeptPerSecond = 0.08f;

}  // namespace

void Particles::burst(const Burst& b, Random& random) {
  if (b.count <= 0 || b.lifetime <= 0) return;
  Vec3 along = glm::length(b.direction) > 1e-6f ? glm::normalize(b.direction) : Vec3(0, 1, 0);
  size_t count = std::min(size_t(b.count), kMax);
  if (live_.size() + count > kMax) {
    size_t drop = live_.size() + count - kMax;
    live_.erase(live_.begin(), live_.begin() + long(drop));
  }
  for (size_t i = 0; i < count; ++i) {
    // Mostly in the plane of play, where they are seen side on.
    Vec3 scatter(random.rangeFloat(-1, 1), random.rangeFloat(-1, 1), random.rangeFloat(-0.3f, 0.3f));
    Vec3 way = along + scatter * (b.spread * 1.6f);
    if (glm::dot(way, along) < 0) way -= along * (2 * glm::dot(way, along));
    if (glm::length(way) < 1e-4f) way = along;
    Particle p;
    p.position = b.at;
    p.velocity = glm::normalize(way) * (b.speed * random.rangeFloat(0.35f, 1));
    p.color = b.color;
    p.size = b.size * random.rangeFloat(0.6f, 1.2f);
    p.lifetime = b.lifetime * random.rangeFloat(0.6f, 1);
    p.gravity = b.gravity;
    live_.push_back(p);
  }
}

void Particles::step(float dt) {
  if (dt <= 0 || live_.empty()) return;
  float kept = std::pow(kKeptPerSecond, dt);
  size_t out = 0;
  for (size_t i = 0; i < live_.size(); ++i) {
    Particle p = live_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = p.velocity * kept - Vec3(0, p.gravity * dt, 0);
    p.position += p.velocity * dt;
    live_[out++] = p;
  }
  live_.resize(out);
}

}  // namespace bf
