// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A capsule along its object's y axis: `height` is the full length, caps included (never less than 2 ×
// radius).
#include "platform/physics/Collider.h"

namespace bf {

class CapsuleCollider : public Collider {
 public:
  Setting<float, Collider> radius{this, 0.5f};
  Setting<float, Collider> height{this, 2.0f};

  ColliderShape shape() const override;
  static void describe(Describe<CapsuleCollider>& d);
};

}  // namespace bf
