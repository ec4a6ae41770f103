// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/Collider.h"

#include "platform/core/Object.h"
#include "platform/physics/WorldImpl.h"

namespace bf {

Collider::~Collider() {
  if (rec_ && world_) world_->impl().removeForGood(*this);
}

Body* Collider::attachedBody() const {
  return rec_ && rec_->owner ? rec_->owner->body : nullptr;
}

void Collider::settingChanged() {
  if (rec_) rec_->changed = true;
}

void Collider::onEnabled() {
  world_ = &engine().system<PhysicsWorld>();
  world_->impl().add(*this);
}

void Collider::onDisabled() {
  if (world_) world_->impl().remove(*this);
}

void Collider::onRemoved() {
  if (world_) world_->impl().removeForGood(*this);
}

void Collider::describe(Describe<Collider>& d) {
  d.field("isTrigger", &Collider::isTrigger)
      .field("bounciness", &Collider::bounciness)
      .field("friction", &Collider::friction)
      .field("center", &Collider::center);
}

}  // namespace bf
