// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The physics world of an engine (engine.system<PhysicsWorld>()), on Bullet. Stepped once per physics step by
// exactly the fixed step; then it writes the bodies' poses back to their objects and delivers contact and
// trigger events (onContact, onTriggerEnter / Stay / Leave) to the components of each collider's object and,
// when the collider belongs to a body on an ancestor, of the body's object too. Events reach only components
// that are enabled, on an active object and past their first activation; events from a collider that was
// disabled, deactivated, removed or turned between trigger and solid are never delivered afterwards.
//
// Event timing: a contact begins when two solid colliders start touching (once per touch: resting is one
// contact, bouncing twice is two). A trigger pair gets enter in the step it starts overlapping, stay in every
// later step while it still overlaps, and leave in the step it ends; a collider that leaves the world
// (disabled, deactivated, removed, trigger flag changed) ends its trigger pairs with leave events at once. A
// body fast enough to cross a thin trigger within one step gets enter then leave in that step.
#include <cstddef>
#include <memory>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Gizmos.h"
#include "platform/core/Math.h"

namespace bf {

class Body;
class Collider;
namespace physics {
class WorldImpl;
}

struct RaycastHit {
  Collider* collider = nullptr;
  Object* object = nullptr;  // the object carrying `collider`
  Vec3 point{0};
  Vec3 normal{0};  // unit, facing the ray's origin
  float distance = 0;
};

class PhysicsWorld : public System {
 public:
  static constexpr float kGravity = -9.81f;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  void physicsStep(float dt) override;

  Vec3 gravity() const;
  void setGravity(Vec3 g);

  // The nearest collider along the ray within maxDistance (direction need not be unit length; zero gives
  // none). Triggers are skipped unless asked for. Sees the world as of the last physics step, with changes
  // made since.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                    bool includeTriggers = false);

  // Lines for every collider in the world: solids green (sleeping bodies grey), triggers yellow.
  void debugDraw(Gizmos& g) const;

  // Bodies and colliders in the world (as of the last step, with changes since).
  size_t bodyCount() const;
  size_t colliderCount() const;
  // Bodies that Bullet still moves: awake dynamic bodies and every kinematic one. None means nothing in the
  // world moves by itself.
  size_t awakeBodyCount() const;

  physics::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<physics::WorldImpl> impl_;
};

}  // namespace bf
