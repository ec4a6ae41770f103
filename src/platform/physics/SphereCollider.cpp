// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/SphereCollider.h"

namespace bf {

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Sphere;
  s.radius = radius;
  return s;
}

void SphereCollider::describe(Describe<SphereCollider>& d) {
  d.base<Collider>().field("radius", &SphereCollider::radius);
}

BF_COMPONENT(SphereCollider)

}  // namespace bf
