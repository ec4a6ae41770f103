// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bullet's dynamics world with bounces for the contacts it predicts for fast bodies. A body moving further in
// one step than its continuous-collision threshold is stopped at the surface by a predicted contact, which
// Bullet gives no bounce (its own optional pass for it reads the wrong velocity and fails against static
// objects), so such a body would stick to a wall it should bounce off. After integration, each predicted
// contact that acted gets the combined bounciness applied to the speed at which the bodies approached before
// the step. Internal to the physics module.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include <unordered_map>

namespace bf::physics {

class BulletWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Bounces slower than this (units per second into the surface) are not bounces: one physics step of gravity
  // at the default step (9.81 × 0.02 ≈ 0.2) stays below it, so a resting body with bounciness does not hop
  // forever.
  static constexpr float kRestitutionThreshold = 0.25f;

  void addCollisionObject(btCollisionObject* o, int group, int mask) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeCollisionObject(btCollisionObject* o) override;
  void removeRigidBody(btRigidBody* body) override;
  // Brings an object's bounds up to date after its transform was set from outside the simulation (a static
  // collider or kinematic body moved by game code). Use this, not updateSingleAabb, so that the immovables
  // stay where they are.
  void refreshBounds(btCollisionObject& o);

 protected:
  void createPredictiveContacts(btScalar timeStep) override;
  void integrateTransforms(btScalar timeStep) override;

 private:
  struct Paused {
    btRigidBody* body;
    btScalar threshold;
  };
  void pauseContinuousFarFromWalls(btScalar timeStep);
  void bouncePredictedContacts();
  void track(btCollisionObject& o, int group, int mask);
  void untrack(btCollisionObject& o);
  btAlignedObjectArray<Paused> paused_;
  btAlignedObjectArray<btRigidBody*> sweepable_;
  // The solids nothing moves (static colliders and kinematic bodies) by their bounds, apart from the
  // broadphase: a crowd of moving bodies there would make every "is a wall within reach" question a long
  // walk.
  btDbvt immovables_;
  std::unordered_map<const btCollisionObject*, btDbvtNode*> immovableLeaves_;
};

}  // namespace bf::physics
