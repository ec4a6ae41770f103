// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bullet shapes for the colliders' volumes, scaled by their object's scale. Internal to the physics module.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <string>

#include "platform/physics/Collider.h"

namespace bf::physics {

struct BuiltShape {
  std::unique_ptr<btConvexShape> shape;
  float inscribed = 0;  // radius of the largest sphere inside it
  std::string problem;  // why a size had to be corrected, or empty
};

// The smallest size along any axis that a shape is given; smaller or negative sizes are raised to it.
constexpr float kMinShapeSize = 1e-3f;

BuiltShape makeShape(const ColliderShape& s, Vec3 scale);

}  // namespace bf::physics
