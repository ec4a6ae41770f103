// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Bullet side of the physics world: one record per collider and per body in the world, the Bullet objects
// made for them, and the step (sync from the scene, step, write back, events). Internal to the physics
// module.
//
// Colliders and bodies join in onEnabled and leave in onDisabled; what they are made of in Bullet is settled
// in sync() at the start of each step (and before a query), so that a scene's worth of changes made by game
// code in one frame costs one rebuild. Records that leave are kept until the end of the next step, because
// the pair lists and the events being delivered may still point at them; they are never used for anything but
// that check.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/Body.h"
#include "platform/physics/Broadphase.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Convert.h"
#include "platform/physics/PairTracker.h"
#include "platform/physics/PhysicsWorld.h"

namespace bf::physics {

struct BodyRec;

// What a Bullet collision object's user pointer points at.
struct Handle {
  enum Kind { OfCollider, OfBody } kind;
};

struct ColliderRec : Handle {
  ColliderRec() : Handle{OfCollider} {}
  Collider* collider = nullptr;
  Object* object = nullptr;
  uint32_t id = 0;  // new for each stay in the world, so pairs never outlive a departure
  bool dead = false;
  uint64_t diedAt = 0;   // the world's step count when it left
  bool flushed = false;  // its trigger pairs have been ended
  size_t slot = 0;       // index in the world's live list
  BodyRec* owner = nullptr;
  std::string reported;  // the last shape problem logged for it
  bool changed = true;   // a setting of its collider was written since the last sync

  // As last applied to Bullet.
  bool isTrigger = false;
  ColliderShape shape;
  Vec3 scale{1};
  Vec3 center{0};
  float bounciness = -1, friction = -1;
  uint64_t version = 0;                            // the object's transform version when last placed
  btTransform local = btTransform::getIdentity();  // pose relative to the owner's object

  std::unique_ptr<btConvexShape> btShape;
  float inscribed = 0;  // radius of the largest sphere inside the scaled shape
  // Static solids and every trigger are objects of their own; solids of a body are children of its shape.
  std::unique_ptr<btCollisionObject> own;
  // How it is in Bullet now: a child of a body's shape, an object of its own (of this group), or not at all.
  enum class Placed { None, Child, Own } placedAs = Placed::None;
  BodyRec* placedIn = nullptr;
  int group = 0;
  int triggerPairs = 0;  // trigger pairs it is in, so that leaving costs nothing when there are none
};

struct BodyRec : Handle {
  BodyRec() : Handle{OfBody} {}
  // What every step reads or writes of every body, together at the front: with thousands of pieces falling
  // the records are far beyond the caches, and each visit then costs the lines it touches.
  bool dead = false;
  bool inWorld = false;
  bool kinematic = false;
  bool freezeRotation = false;
  bool movedThisStep = false;
  bool dirty = true;    // shape, flags or mass to be rebuilt
  bool changed = true;  // a setting of its body was written since the last sync
  Body* body = nullptr;
  Object* object = nullptr;
  std::unique_ptr<btCompoundShape> compoundShape;  // before the body that points at it, so it outlives it
  std::unique_ptr<btRigidBody> rb;
  uint64_t version = 0;
  std::vector<ColliderRec*> members;  // colliders moving with it, solids and triggers
  Vec3 preStepVelocity{0};
  // How long it has been slow while awake, and its speed and spin when that began.
  float stillFor = 0, stillSpeed = 0, stillSpin = 0;
  btTransform startPose = btTransform::getIdentity();

  uint32_t id = 0;
  uint64_t diedAt = 0;
  std::vector<ColliderRec*> solids;  // its shape's children, in child order
  bool compound = false;             // solids are children of a compound shape (else its single shape)
  size_t slot = 0;                   // index in the world's live list

  // As last applied (with kinematic and freezeRotation above).
  float mass = 0, drag = -1;
  bool gravity = true, lockToPlane = false;
  int collisionGroup = 0;
  Vec3 gravityApplied{0};
  int depth = 0;  // parents first when writing poses back
  float inscribed = 0;

  bool warnedMass = false;
};

// Colliders that move with these bodies (null for a static one) never pair: one body's own colliders, and
// bodies sharing a collision group.
inline bool keptApart(const BodyRec* a, const BodyRec* b) {
  return a && b && (a == b || (a->collisionGroup != 0 && a->collisionGroup == b->collisionGroup));
}

class WorldImpl {
 public:
  explicit WorldImpl(Engine& engine);
  ~WorldImpl();

  void add(Collider& c);
  void remove(Collider& c);         // disabled or deactivated
  void removeForGood(Collider& c);  // its object is being removed
  void add(Body& b);
  void remove(Body& b);

  void step(float dt);
  // Before a step (beforeStep), each body's state before it is noted as well.
  void sync(bool beforeStep = false);

  // Body state through the body's record.
  Vec3 velocity(const Body& b) const;
  void setVelocity(Body& b, Vec3 v);
  Vec3 angularVelocity(const Body& b) const;
  void setAngularVelocity(Body& b, Vec3 w);
  void addImpulse(Body& b, Vec3 impulse);

  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g);
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, bool includeTriggers);
  void debugDraw(Gizmos& g) const;
  size_t bodyCount() const;
  size_t colliderCount() const;
  size_t awakeBodyCount() const;

  // For the overlap filter and queries: the record behind a Bullet object and, for a body, its collider at a
  // child index.
  static ColliderRec* colliderOf(const btCollisionObject* o, int childIndex);
  static BodyRec* ownerOf(const btCollisionObject* o);

 private:
  struct Passing {
    ColliderRec* a;
    ColliderRec* b;
  };

  // sync
  void flushDepartures();
  void closeBodyGaps();
  void resolveOwner(ColliderRec& c);
  void setOwner(ColliderRec& c, BodyRec* b);
  void refreshCollider(ColliderRec& c);
  void placeCollider(ColliderRec& c);
  void unplaceCollider(ColliderRec& c);
  void refreshBody(BodyRec& b);
  void rebuildBody(BodyRec& b);
  void applyMass(BodyRec& b);
  void applyMotionFields(BodyRec& b);
  void removeFromBullet(BodyRec& b);
  void wakeAround(btCollisionObject& o);
  btTransform colliderPose(const ColliderRec& c) const;

  // step and events
  void notePreStep(BodyRec& b);
  // The bodies that moved, once each: poses written back, settling watched; those that went far enough to
  // have jumped a trigger go to `sweeping`.
  void afterStep(float dt, std::vector<BodyRec*>& sweeping);
  void writeBack(BodyRec& b);
  void watchSettling(BodyRec& b, float speed, float dt);
  void collectPairs(std::vector<TrackedPair>& out) const;
  void sweepTriggers(const std::vector<BodyRec*>& sweeping, const std::vector<TrackedPair>& now,
                     std::vector<Passing>& out);
  bool overlapsAt(const ColliderRec& mover, const btTransform& pose, const ColliderRec& other) const;
  void releaseDeparted();
  // Ends c's trigger pairs with leave events to the other side (and to c's side when toOwnSide); with `later`
  // the events wait in pendingLeaves_.
  void endPairsOf(ColliderRec& c, bool toOwnSide, bool later = false);
  void deliver(const std::vector<PairEvent>& events);
  void deliverPassing(const std::vector<Passing>& passing);
  void deliverTrigger(ColliderRec& self, ColliderRec& other, PairEventKind kind, bool requireAlive);
  void deliverContact(ColliderRec& self, ColliderRec& other, const PairEvent& e, float sign);
  template <class F>
  void toComponents(Object& o, const char* callback, const ColliderRec* self, const ColliderRec* other,
                    F&& fn);
  Vec3 preStepVelocityOf(const ColliderRec& c) const;
  uint32_t nextId() { return ++idCounter_; }

  Engine& engine_;
  Vec3 gravity_{0, PhysicsWorld::kGravity, 0};

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<Broadphase> broadphase_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<BulletWorld> world_;

  std::vector<std::unique_ptr<ColliderRec>> colliders_;  // live
  // Live, parents before children; a body that leaves leaves a gap (null) until the next sync.
  std::vector<std::unique_ptr<BodyRec>> bodies_;
  size_t bodyGaps_ = 0;
  std::vector<std::unique_ptr<ColliderRec>> departedColliders_;
  std::vector<std::unique_ptr<BodyRec>> departedBodies_;
  std::deque<ColliderRec*> unflushed_;  // departed colliders whose trigger pairs have not been ended yet
  std::vector<PairEvent> pendingLeaves_;
  std::vector<ColliderRec*> carried_;  // scratch for writeBack, kept to spare an allocation per body
  // writeBack's inverse of the last parent's pose, valid while that parent's transform version holds.
  struct ParentFrame {
    const Object* parent = nullptr;
    uint64_t version = 0;
    glm::mat4 toLocal{1};
    Quat toLocalRotation{1, 0, 0, 0};
  } parentFrame_;
  btEmptyShape noShape_;  // the shape of every body with no solid collider
  std::vector<std::unique_ptr<btConvexShape>> retiredShapes_;  // replaced during a sync, freed at its end
  static constexpr float kNoTrigger = 1e30f;
  float thinnestTrigger_ =
      kNoTrigger;  // smallest thickness (2 × inscribed radius) of the triggers in the world
  bool ownershipDirty_ = false;
  bool wokeSleeper_ = false;  // wakeAround set a body moving that was not
  bool bodyOrderDirty_ = false;
  uint32_t idCounter_ = 0;
  uint64_t stepCount_ = 0;

  PairTracker tracker_;
};

}  // namespace bf::physics
