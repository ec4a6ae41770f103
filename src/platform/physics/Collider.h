// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of the colliders: a solid or trigger volume on an object. A collider moves with the nearest Body
// on its object or an ancestor (a body may gather colliders from its children); with no body it is static and
// follows its object's transform. The public fields below may change at any time and take effect at the next
// physics step.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/physics/Setting.h"

namespace bf {

class Body;
class PhysicsWorld;
namespace physics {
struct ColliderRec;
class WorldImpl;
}  // namespace physics

// The volume a collider gives the world, in its object's frame before the object's scale.
struct ColliderShape {
  enum Kind { Sphere, Box, Capsule } kind = Sphere;
  float radius = 0;  // sphere and capsule
  Vec3 size{0};      // box: full size along each axis
  float height = 0;  // capsule: full height along its object's y, caps included
  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

class Collider : public Component {
 public:
  ~Collider() override;

  // A trigger reports enter, stay and leave and is passed through; a solid collider is touched and bounced
  // off. Changing the flag ends the collider's current pairs (leave events for triggers) and starts afresh.
  Setting<bool, Collider> isTrigger{this, false};
  // 0 keeps nothing of the speed into a surface, 1 keeps all of it; a contact uses the average of both sides.
  Setting<float, Collider> bounciness{this, 0};
  // Sliding friction, also averaged over both sides; 0 is ice.
  Setting<float, Collider> friction{this, 0.3f};
  // Offset of the volume from the object's origin, in the object's (scaled) frame.
  Setting<Vec3, Collider> center{this, Vec3(0)};

  virtual ColliderShape shape() const = 0;
  // The body this collider moves with, or nullptr while it is static or out of the world.
  Body* attachedBody() const;

  void onEnabled() override;
  void onDisabled() override;
  void onRemoved() override;

  static void describe(Describe<Collider>& d);

 private:
  friend class physics::WorldImpl;
  template <class, class>
  friend class Setting;
  void settingChanged();
  physics::ColliderRec* rec_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace bf
