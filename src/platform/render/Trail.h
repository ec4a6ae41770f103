// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A ribbon through the recent world positions of its object: the player's streak. Headless it is state only.
//
// At the end of every frame the trail drops points older than `lifetime` seconds of game time and adds its
// object's position when that is at least `pointSpacing` from the newest point (at most kMaxPoints
// points, the oldest dropped first). Disabling or re-enabling it, or Clear(), drops every point, so a trail
// switched off around a teleport starts fresh at the new place instead of drawing a streak across the jump.
//
// The desktop backend draws every trail in RenderSystem::trails(): a camera-facing strip through points()
// from the oldest to the newest, then on to the object's current position; at a point of age a its width is
// widthAt(a) and its colour colorAt(a) (the material's colour fading out towards the tail), plus emission().
#include <deque>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/render/Material.h"

namespace bf {

struct TrailPoint {
  Vec3 position;
  double time;  // game time at which it was recorded
};

class Trail : public Component {
 public:
  static constexpr size_t kMaxPoints = 512;

  float lifetime = 0.5f;       // seconds of game time a point lives
  float width = 0.4f;          // world units at the head
  float endWidth = 0;          // world units at the tail
  float pointSpacing = 0.05f;  // world units between recorded points
  MaterialPtr material;        // colour and emission; white when none

  // Drops every point.
  void Clear() { points_.clear(); }

  const std::deque<TrailPoint>& points() const { return points_; }
  // Seconds of game time since the point was recorded.
  float ageOf(const TrailPoint& p) const;
  float widthAt(float age) const;
  Color colorAt(float age) const;
  Color emission() const { return material ? material->finalEmission() : Color{0, 0, 0, 1}; }
  Shading shading() const { return material ? material->shading : Shading::Unlit; }

  // Called by RenderSystem at the end of each frame.
  void sample();

  void onEnabled() override;
  void onDisabled() override;

  static void describe(Describe<Trail>& d);

 private:
  float fraction(float age) const;
  std::deque<TrailPoint> points_;
};

}  // namespace bf
