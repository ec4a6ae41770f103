// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/Shapes.h"

#include <algorithm>
#include <cmath>

namespace bf::physics {

namespace {
// Bullet rounds convex shapes by a margin; for small boxes the default (0.04) would round them visibly.
constexpr float kBoxMargin = 0.04f;

float atLeastMin(float v, std::string& problem, const char* what) {
  // NaN fails this comparison too and is replaced by the minimum.
  if (v >= kMinShapeSize) return v;
  if (problem.empty()) problem = std::string(what) + " must be above 0";
  return kMinShapeSize;
}
}  // namespace

BuiltShape makeShape(const ColliderShape& s, Vec3 scale) {
  BuiltShape out;
  Vec3 a = glm::abs(scale);
  switch (s.kind) {
    case ColliderShape::Sphere: {
      float r = atLeastMin(s.radius * std::max({a.x, a.y, a.z}), out.problem, "radius");
      out.shape = std::make_unique<btSphereShape>(r);
      out.inscribed = r;
      break;
    }
    case ColliderShape::Box: {
      Vec3 half = s.size * a * 0.5f;
      half = Vec3(atLeastMin(half.x, out.problem, "size"), atLeastMin(half.y, out.problem, "size"),
                  atLeastMin(half.z, out.problem, "size"));
      float smallest = std::min({half.x, half.y, half.z});
      auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
      // The margin shrinks with the box: a smallest half size of 0.05 gets 0.01, and from 0.2
      // upwards it stays at 0.04.
      box->setMargin(std::min(kBoxMargin, 0.2f * smallest));
      out.shape = std::move(box);
      out.inscribed = smallest;
      break;
    }
    case ColliderShape::Capsule: {
      float r = atLeastMin(s.radius * std::max(a.x, a.z), out.problem, "radius");
      float h = s.height * a.y;  // below 2 × radius the capsule is a sphere
      // Bullet wants the length between the cap centres: height 2 with radius 0.5 gives 1.
      out.shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2 * r));
      out.inscribed = r;
      break;
    }
  }
  return out;
}

}  // namespace bf::physics
