// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/BoxCollider.h"

namespace bf {

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Box;
  s.size = size;
  return s;
}

void BoxCollider::describe(Describe<BoxCollider>& d) {
  d.base<Collider>().field("size", &BoxCollider::size);
}

BF_COMPONENT(BoxCollider)

}  // namespace bf
