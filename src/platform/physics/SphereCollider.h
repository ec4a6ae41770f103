// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sphere around the object's origin (plus `center`); the radius is scaled by the object's largest scale
// axis.
#include "platform/physics/Collider.h"

namespace bf {

class SphereCollider : public Collider {
 public:
  Setting<float, Collider> radius{
      this, 0.5f};  // world units before scale; changes take effect at the next physics step

  ColliderShape shape() const override;
  static void describe(Describe<SphereCollider>& d);
};

}  // namespace bf
