// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A rigid body: makes its object (and the colliders on it and on its children that have no body of their own)
// move under gravity, forces and contacts. Units: mass in kilograms, velocities in units per second, forces
// in newtons. The public fields may change at any time and take effect at the next physics step; velocity,
// impulses and forces act on the body itself and take effect at once (forces over the next step). A body that
// has come to rest sleeps, costing next to nothing, until something touches it, its support goes, or game
// code moves it or changes its motion.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/physics/Setting.h"

namespace bf {

class PhysicsWorld;
namespace physics {
struct BodyRec;
class WorldImpl;
}  // namespace physics

class Body : public Component {
 public:
  ~Body() override;

  Setting<float, Body> mass{this, 1};  // above 0
  Setting<float, Body> drag{this, 0};  // per second: with no other force the speed decays as e^(-drag × t)
  Setting<bool, Body> useGravity{this, true};  // off: the world's gravity does not act on this body
  // A kinematic body is moved only by its transform (game code); gravity, forces, impulses and contacts do
  // not move it, and dynamic bodies bounce off it. The velocity set meanwhile is kept and resumed when it
  // turns back.
  Setting<bool, Body> isKinematic{this, false};
  Setting<bool, Body> lockToPlane{this,
                                  false};  // stays in its x–y plane: no motion along z, rotation about z only
  Setting<bool, Body> freezeRotation{this, false};  // never rotates
  // Bodies sharing a group other than 0 pass through each other and still meet everything else: the pieces of
  // one breakable, which would otherwise spend the step pushing each other apart. 0 is in no group.
  Setting<int, Body> collisionGroup{this, 0};

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second about each axis
  void setAngularVelocity(Vec3 w);
  // Pushes with this force for the next physics step (forces added before a step add up; a kinematic body
  // ignores them).
  void addForce(Vec3 force);
  // Changes the velocity at once by impulse / mass (a kinematic body ignores it).
  void addImpulse(Vec3 impulse);

  void onEnabled() override;
  void onDisabled() override;
  void onRemoved() override;

  static void describe(Describe<Body>& d);

 private:
  friend class physics::WorldImpl;
  template <class, class>
  friend class Setting;
  void settingChanged();
  physics::BodyRec* rec_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  // The body's motion while it is out of the world, or kinematic; the world's copy is used otherwise.
  Vec3 velocity_{0};
  Vec3 angularVelocity_{0};
  Vec3 force_{0};
};

}  // namespace bf
