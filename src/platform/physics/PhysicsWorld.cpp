// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/WorldImpl.h"

namespace bf {

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<physics::WorldImpl>(engine)) {}
// Defaulted here because deleting through the unique_ptr needs the complete WorldImpl, which the
// header only declares.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::physicsStep(float dt) {
  impl_->step(dt);
}
Vec3 PhysicsWorld::gravity() const {
  return impl_->gravity();
}
void PhysicsWorld::setGravity(Vec3 g) {
  impl_->setGravity(g);
}
std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                bool includeTriggers) {
  return impl_->raycast(origin, direction, maxDistance, includeTriggers);
}
void PhysicsWorld::debugDraw(Gizmos& g) const {
  impl_->debugDraw(g);
}
size_t PhysicsWorld::bodyCount() const {
  return impl_->bodyCount();
}
size_t PhysicsWorld::colliderCount() const {
  return impl_->colliderCount();
}
size_t PhysicsWorld::awakeBodyCount() const {
  return impl_->awakeBodyCount();
}

}  // namespace bf
