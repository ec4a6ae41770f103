// SPDX-License-Identifier: GPL-3.0-or-later
#include "Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"

namespace bf {

namespace {
constexpr float kRadius = 0.5f;     // the player's sphere
constexpr float kHalfWidth = 4.5f;  // the places it considers, clear of the walls
constexpr float kCorridor = 1.0f;   // half the width it wants clear below: the sphere and a margin
constexpr float kStep = 0.5f;
constexpr float kDeadZone = 0.35f;
constexpr float kMinLook = 8;       // units
constexpr float kLookAhead = 1.0f;  // seconds of the present fall
}  // namespace

void Autopilot::beforeFrame() {
  Input& in = engine_.input();
  in.beginFrame();
  if (!player_) return;
  PhysicsWorld& world = engine_.system<PhysicsWorld>();
  Body* body = player_->getComponent<Body>();
  Vec3 p = player_->position();
  float fall = body ? std::max(0.0f, -body->velocity().y) : 0;
  float look = std::max(kMinLook, fall * kLookAhead);

  // Clear fall below a place: the shortest of three rays over the sphere's width.
  auto clearBelow = [&](float x) {
    float best = look;
    for (float dx : {-kCorridor, 0.0f, kCorridor})
      if (auto hit = world.raycast({x + dx, p.y - kRadius - 0.05f, 0}, {0, -1, 0}, look))
        best = std::min(best, hit->distance);
    return best;
  };
  // A place is reachable when nothing stands between it and the sphere at its own height.
  auto reachable = [&](float x) {
    float dx = x - p.x;
    if (std::abs(dx) <= kRadius) return true;
    Vec3 dir{dx > 0 ? 1.0f : -1.0f, 0, 0};
    auto hit = world.raycast(p + dir * (kRadius + 0.05f), dir, std::abs(dx));
    return !hit;
  };

  float bestX = p.x, bestClear = -1;
  for (float x = -kHalfWidth; x <= kHalfWidth + 1e-3f; x += kStep) {
    if (!reachable(x)) continue;
    float c = clearBelow(x);
    // A tenth of a unit of clear fall is worth a unit of sideways travel: straight down when it is as good.
    float score = c - 0.1f * std::abs(x - p.x);
    if (score > bestClear + 1e-3f) {
      bestClear = score;
      bestX = x;
    }
  }
  target_ = bestX;
  // Where the sideways speed takes it in a quarter of a second: steer against an overshoot early.
  float ahead = p.x + (body ? body->velocity().x : 0) * 0.25f;
  in.setKey("A", target_ < ahead - kDeadZone);
  in.setKey("D", target_ > ahead + kDeadZone);
}

}  // namespace bf
