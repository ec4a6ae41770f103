#pragma once
// Bullet's dynamics world with bounces for the contacts it predicts for fast bodies. A body moving further in one
// step than its continuous-collision threshold is stopped at the surface by a predicted contact, which Bullet
// gives no bounce (its own optional pass for it reads the wrong velocity and fails against static objects), so
// such a body would stick to a wall it should bounce off. After integration, each predicted contact that acted
// gets the combined bounciness applied to the speed at which the bodies approached before the step.
// Internal to the physics module.
#include <btBulletDynamicsCommon.h>

namespace bf::physics {

class BulletWorld : public btDiscreteDynamicsWorld {
public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Bounces slower than this (units per second into the surface) are not bounces: one physics step of gravity at
  // the default step (9.81 × 0.02 ≈ 0.2) stays below it, so a resting body with bounciness does not hop forever.
  static constexpr float kRestitutionThreshold = 0.25f;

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
  btAlignedObjectArray<Paused> paused_;
};

}  // namespace bf::physics
