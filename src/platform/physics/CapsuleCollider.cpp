// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/CapsuleCollider.h"

namespace bf {

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Capsule;
  s.radius = radius;
  s.height = height;
  return s;
}

void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
  d.base<Collider>().field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
}

BF_COMPONENT(CapsuleCollider)

}  // namespace bf
