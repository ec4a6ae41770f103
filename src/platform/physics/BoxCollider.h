// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A box aligned with its object's axes, `size` being its full extent along each before the object's scale.
#include "platform/physics/Collider.h"

namespace bf {

class BoxCollider : public Collider {
 public:
  Setting<Vec3, Collider> size{this, Vec3(1)};

  ColliderShape shape() const override;
  static void describe(Describe<BoxCollider>& d);
};

}  // namespace bf
