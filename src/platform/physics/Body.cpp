// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/Body.h"

#include "platform/physics/WorldImpl.h"

namespace bf {

Body::~Body() {
  // A record still held here means the world still refers to this body, so it must be taken out
  // before the memory goes.
  if (rec_ && world_) world_->impl().remove(*this);
}

void Body::settingChanged() {
  if (rec_) rec_->changed = true;
}

void Body::onEnabled() {
  world_ = &engine().system<PhysicsWorld>();
  world_->impl().add(*this);
}

void Body::onDisabled() {
  if (world_) world_->impl().remove(*this);
}

void Body::onRemoved() {
  if (world_) world_->impl().remove(*this);
}

Vec3 Body::velocity() const {
  return world_ ? world_->impl().velocity(*this) : velocity_;
}
void Body::setVelocity(Vec3 v) {
  if (world_)
    world_->impl().setVelocity(*this, v);
  else
    velocity_ = lockToPlane ? Vec3(v.x, v.y, 0) : v;
}
Vec3 Body::angularVelocity() const {
  return world_ ? world_->impl().angularVelocity(*this) : angularVelocity_;
}
void Body::setAngularVelocity(Vec3 w) {
  if (world_)
    world_->impl().setAngularVelocity(*this, w);
  else
    angularVelocity_ = w;
}

void Body::addForce(Vec3 f) {
  if (!isKinematic) force_ += f;
}

void Body::addImpulse(Vec3 impulse) {
  if (isKinematic) return;
  if (world_)
    world_->impl().addImpulse(*this, impulse);
  else
    setVelocity(velocity_ + impulse / (mass > 0 ? mass : 1.0f));
}

void Body::describe(Describe<Body>& d) {
  d.field("mass", &Body::mass)
      .field("drag", &Body::drag)
      .field("useGravity", &Body::useGravity)
      .field("isKinematic", &Body::isKinematic)
      .field("lockToPlane", &Body::lockToPlane)
      .field("freezeRotation", &Body::freezeRotation)
      .field("collisionGroup", &Body::collisionGroup)
      .property("velocity", &Body::velocity, &Body::setVelocity)
      .property("angularVelocity", &Body::angularVelocity, &Body::setAngularVelocity);
}

BF_COMPONENT(Body)

}  // namespace bf
