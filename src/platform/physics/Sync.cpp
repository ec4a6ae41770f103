// SPDX-License-Identifier: GPL-3.0-or-later
// Bringing Bullet up to date with the scene before a step: who belongs to which body, shapes, flags,
// teleports.
#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/physics/Groups.h"
#include "platform/physics/Shapes.h"
#include "platform/physics/WorldImpl.h"

namespace bf::physics {

namespace {

// Share of the CCD motion threshold that the swept sphere covers: under 1 so that it fits inside the shape.
constexpr float kSweptSphereShare = 0.85f;
// A compound child moved by less than this relative to its body keeps its place.
constexpr float kChildPoseTolerance = 1e-5f;

int depthOf(const Object& o) {
  int d = 0;
  for (const Object* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

btTransform poseOf(const Object& o) {
  return toBt(o.position(), o.rotation());
}

bool samePose(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < kChildPoseTolerance * kChildPoseTolerance &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < kChildPoseTolerance;
}

bool isIdentity(const btTransform& t) {
  return samePose(t, btTransform::getIdentity());
}

struct WakeCallback : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (auto* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject()) {
      woke = woke || !rb->isActive();
      rb->activate(true);
    }
    return true;
  }
  bool woke = false;  // a body that was not moving is now
};

}  // namespace

void WorldImpl::sync(bool beforeStep) {
  flushDepartures();

  for (auto& c : departedColliders_) unplaceCollider(*c);
  for (auto& b : departedBodies_) removeFromBullet(*b);

  closeBodyGaps();
  if (bodyOrderDirty_) {
    for (auto& b : bodies_) b->depth = depthOf(*b->object);
    std::stable_sort(bodies_.begin(), bodies_.end(), [](auto& x, auto& y) { return x->depth < y->depth; });
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot = i;
    bodyOrderDirty_ = false;
  }
  if (ownershipDirty_) {
    ownershipDirty_ = false;
    for (auto& c : colliders_) resolveOwner(*c);
  }
  thinnestTrigger_ = kNoTrigger;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    ColliderRec& c = *colliders_[i];
    // One whose settings were not written and whose object did not move has nothing to bring over.
    if (c.changed || !c.btShape || c.object->transformVersion() != c.version) refreshCollider(c);
    if (c.isTrigger) thinnestTrigger_ = std::min(thinnestTrigger_, 2 * c.inscribed);
  }
  // Each body is brought up to date and, before a step, its state noted, in one visit. Noting it at once is
  // only right while nothing after it in the pass wakes a body noted earlier or gives game code a turn: when
  // something does, the noting is done again for all.
  wokeSleeper_ = false;
  for (auto& b : bodies_) {
    if (!b) continue;
    if (b->changed || b->dirty || b->body->force_ != Vec3(0) || b->object->transformVersion() != b->version)
      refreshBody(*b);
    if (beforeStep) notePreStep(*b);
  }
  retiredShapes_.clear();

  bool gameCodeRan = !pendingLeaves_.empty();
  if (gameCodeRan) {
    std::vector<PairEvent> leaves;
    leaves.swap(pendingLeaves_);
    deliver(leaves);
  }
  if (beforeStep && (wokeSleeper_ || gameCodeRan))
    for (auto& b : bodies_)
      if (b) notePreStep(*b);
}

void WorldImpl::notePreStep(BodyRec& b) {
  b.movedThisStep = b.inWorld && !b.kinematic && b.rb->isActive();
  if (!b.rb) return;  // joined in game code's turn just now: it is made in the next sync
  b.preStepVelocity = b.movedThisStep ? toVec(b.rb->getLinearVelocity()) : Vec3(0);
  b.startPose = b.rb->getWorldTransform();
}

void WorldImpl::flushDepartures() {
  while (!unflushed_.empty()) {
    ColliderRec* r = unflushed_.front();
    unflushed_.pop_front();
    endPairsOf(*r, true);
    r->flushed = true;
  }
}

// ---------------------------------------------------------------- colliders

void WorldImpl::resolveOwner(ColliderRec& c) {
  BodyRec* found = nullptr;
  for (Object* o = c.object; o && !found; o = o->parent())
    if (Body* b = o->getComponent<Body>(); b && b->rec_) found = b->rec_;
  setOwner(c, found);
}

void WorldImpl::setOwner(ColliderRec& c, BodyRec* b) {
  if (c.owner == b) return;
  if (c.owner) {
    auto& m = c.owner->members;
    m.erase(std::remove(m.begin(), m.end(), &c), m.end());
  }
  c.owner = b;
  if (b) b->members.push_back(&c);
  c.version = 0;  // its pose relative to the new owner is to be worked out
}

btTransform WorldImpl::colliderPose(const ColliderRec& c) const {
  Quat rot = c.object->rotation();
  Vec3 pos = c.object->position() + rot * (c.center * c.scale);
  return toBt(pos, rot);
}

void WorldImpl::refreshCollider(ColliderRec& c) {
  Collider& k = *c.collider;
  c.changed = false;
  bool fresh = !c.btShape;
  if (fresh) resolveOwner(c);

  bool replace = fresh;
  if (!fresh && k.isTrigger != c.isTrigger) {
    // A collider turned between trigger and solid starts afresh: its pairs end now and none carry over.
    endPairsOf(c, true, true);
    c.id = nextId();
    replace = true;
  }
  c.isTrigger = k.isTrigger;

  uint64_t version = c.object->transformVersion();
  bool moved = version != c.version;
  if (moved && !(c.owner && c.owner->object == c.object)) {
    resolveOwner(c);  // a change of parent may have brought it under another body
    version = c.object->transformVersion();
  }
  Vec3 scale = moved ? c.object->worldScale() : c.scale;
  ColliderShape shape = k.shape();
  if (fresh || shape != c.shape || scale != c.scale) {
    BuiltShape built = makeShape(shape, scale);
    if (!built.problem.empty() && built.problem != c.reported)
      engine_.log().warning("[physics] " + k.typeName() + " on \"" + c.object->path() +
                            "\": " + built.problem);
    c.reported = built.problem;
    // Bullet may still point at the old shape (its own object, its body's compound) until re-placed below.
    if (c.placedAs == ColliderRec::Placed::Own) unplaceCollider(c);
    if (c.btShape) retiredShapes_.push_back(std::move(c.btShape));
    c.btShape = std::move(built.shape);
    c.btShape->setUserPointer(&c);
    c.inscribed = built.inscribed;
    c.shape = shape;
    c.scale = scale;
    replace = true;
    moved = true;
  }
  if (k.center.get() != c.center) {
    c.center = k.center;
    moved = true;
  }
  if (k.bounciness != c.bounciness || k.friction != c.friction) {
    c.bounciness = k.bounciness;
    c.friction = k.friction;
    if (c.own) {
      c.own->setRestitution(c.bounciness);
      c.own->setFriction(c.friction);
    }
    if (c.owner && c.owner->rb && !c.owner->solids.empty() && c.owner->solids.front() == &c) {
      c.owner->rb->setRestitution(c.bounciness);
      c.owner->rb->setFriction(c.friction);
    }
  }

  bool wantChild = !c.isTrigger && c.owner;
  int wantGroup = c.isTrigger ? (c.owner ? kMovingTrigger : kStaticTrigger) : kStaticSolid;
  bool misplaced = c.placedAs == ColliderRec::Placed::None ||
                   (c.placedAs == ColliderRec::Placed::Child) != wantChild ||
                   (wantChild ? c.placedIn != c.owner : c.group != wantGroup);
  if (moved) {
    c.version = version;
    btTransform world = colliderPose(c);
    if (c.owner) {
      btTransform local = c.owner->object == c.object
                              ? btTransform(btQuaternion::getIdentity(), toBt(c.center * c.scale))
                              : poseOf(*c.owner->object).inverse() * world;
      if (!samePose(local, c.local)) {
        c.local = local;
        if (c.placedAs == ColliderRec::Placed::Child && !replace && !misplaced) {
          BodyRec& b = *c.owner;
          auto it = std::find(b.solids.begin(), b.solids.end(), &c);
          if (b.compound && it != b.solids.end())
            b.compoundShape->updateChildTransform(int(it - b.solids.begin()), c.local);
          else
            b.dirty = true;
        }
      }
    }
    if (c.own) {
      // Bodies asleep on a wall that game code moves, or where it moves to, would otherwise hang in the air
      // or stay inside it.
      bool wall = c.placedAs == ColliderRec::Placed::Own && c.group == kStaticSolid;
      if (wall) wakeAround(*c.own);
      c.own->setWorldTransform(world);
      c.own->setInterpolationWorldTransform(world);
      if (c.placedAs == ColliderRec::Placed::Own) world_->refreshBounds(*c.own);
      if (wall) wakeAround(*c.own);
    }
  }
  if (replace || misplaced) {
    unplaceCollider(c);
    placeCollider(c);
  }
}

void WorldImpl::placeCollider(ColliderRec& c) {
  if (!c.isTrigger && c.owner) {
    c.placedAs = ColliderRec::Placed::Child;
    c.placedIn = c.owner;
    c.owner->dirty = true;
    return;
  }
  if (!c.own) {
    c.own = std::make_unique<btCollisionObject>();
    c.own->setUserPointer(static_cast<Handle*>(&c));
  }
  btCollisionObject& o = *c.own;
  o.setCollisionShape(c.btShape.get());
  o.setRestitution(c.bounciness);
  o.setFriction(c.friction);
  btTransform world = colliderPose(c);
  o.setWorldTransform(world);
  o.setInterpolationWorldTransform(world);
  if (c.isTrigger) {
    c.group = c.owner ? kMovingTrigger : kStaticTrigger;
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Always awake, so that a body asleep inside a trigger still counts as inside.
    o.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    c.group = kStaticSolid;
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    o.forceActivationState(ISLAND_SLEEPING);
  }
  world_->addCollisionObject(&o, c.group, maskFor(c.group));
  c.placedAs = ColliderRec::Placed::Own;
  c.placedIn = nullptr;
}

void WorldImpl::unplaceCollider(ColliderRec& c) {
  if (c.placedAs == ColliderRec::Placed::Own && c.own && c.own->getBroadphaseHandle()) {
    if (c.group == kStaticSolid) wakeAround(*c.own);  // as placed: it may have just been made a trigger
    world_->removeCollisionObject(c.own.get());
  } else if (c.placedAs == ColliderRec::Placed::Child && c.placedIn && !c.placedIn->dead) {
    c.placedIn->dirty = true;
  }
  c.placedAs = ColliderRec::Placed::None;
  c.placedIn = nullptr;
}

void WorldImpl::wakeAround(btCollisionObject& o) {
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  btVector3 pad(0.05f, 0.05f, 0.05f);
  WakeCallback cb;
  broadphase_->aabbTest(lo - pad, hi + pad, cb);
  wokeSleeper_ = wokeSleeper_ || cb.woke;
}

// ---------------------------------------------------------------- bodies

void WorldImpl::removeFromBullet(BodyRec& b) {
  if (!b.inWorld) return;
  wakeAround(*b.rb);
  world_->removeRigidBody(b.rb.get());
  b.inWorld = false;
}

void WorldImpl::refreshBody(BodyRec& b) {
  Body& k = *b.body;
  b.changed = false;
  bool placed = b.rb && b.inWorld;
  if (k.isKinematic != b.kinematic || !b.rb) b.dirty = true;
  if (k.collisionGroup != b.collisionGroup) {
    b.collisionGroup = k.collisionGroup;
    b.dirty = true;  // out of the world and back: its pairs are made afresh under the new group
    for (ColliderRec* m : b.members)
      if (m->placedAs == ColliderRec::Placed::Own) {
        unplaceCollider(*m);
        placeCollider(*m);
      }
  }
  if (b.dirty) {
    rebuildBody(b);
  } else {
    float mass = k.mass > 0 ? k.mass : 1.0f;
    if (mass != b.mass && !b.kinematic) applyMass(b);
    applyMotionFields(b);
  }

  uint64_t version = b.object->transformVersion();
  if (version != b.version) {
    // Moved by game code: a teleport that keeps the velocity. What slept on it where it was must fall; what
    // it lands on wakes by touching it.
    if (placed) wakeAround(*b.rb);
    btTransform t = poseOf(*b.object);
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    b.rb->activate(true);
    if (b.inWorld) world_->refreshBounds(*b.rb);
    b.version = version;
    if (int d = depthOf(*b.object); d != b.depth) bodyOrderDirty_ = true;
  }
  if (k.force_ != Vec3(0)) {
    if (!b.kinematic) {
      b.rb->applyCentralForce(toBt(k.force_));
      b.rb->activate(true);
    }
    k.force_ = Vec3(0);
  }
}

void WorldImpl::rebuildBody(BodyRec& b) {
  Body& k = *b.body;
  removeFromBullet(b);

  b.solids.clear();
  for (ColliderRec* m : b.members)
    if (!m->isTrigger && m->placedAs == ColliderRec::Placed::Child && m->placedIn == &b)
      b.solids.push_back(m);
  std::sort(b.solids.begin(), b.solids.end(), [](ColliderRec* x, ColliderRec* y) { return x->id < y->id; });

  btCollisionShape* shape = nullptr;
  b.compound = b.solids.size() > 1 || (b.solids.size() == 1 && !isIdentity(b.solids.front()->local));
  if (b.solids.empty()) {
    // Touches nothing: a shape whose bounds cost nothing to work out each step.
    b.compoundShape.reset();
    shape = &noShape_;
  } else if (b.compound) {
    b.compoundShape = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
    for (ColliderRec* s : b.solids) b.compoundShape->addChildShape(s->local, s->btShape.get());
    shape = b.compoundShape.get();
  } else {
    b.compoundShape.reset();
    shape = b.solids.front()->btShape.get();
  }
  b.inscribed = 0;
  for (ColliderRec* s : b.solids)
    b.inscribed = b.inscribed == 0 ? s->inscribed : std::min(b.inscribed, s->inscribed);

  bool fresh = !b.rb;
  bool wasKinematic = b.kinematic;
  if (fresh) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
    b.rb = std::make_unique<btRigidBody>(info);
    // Where it belongs before it joins the broadphase: at the origin it would first pair with everything else
    // made in the same sync, and then move.
    btTransform t = poseOf(*b.object);
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    b.rb->setUserPointer(static_cast<Handle*>(&b));
    b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.version = b.object->transformVersion();
  } else {
    b.rb->setCollisionShape(shape);
  }
  int flags = b.rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (k.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.rb->setCollisionFlags(flags);
  b.kinematic = k.isKinematic;

  // A kinematic spell keeps the body's velocity aside and gives it back afterwards.
  if (b.kinematic && (fresh || !wasKinematic)) {
    if (!fresh) {
      k.velocity_ = toVec(b.rb->getLinearVelocity());
      k.angularVelocity_ = toVec(b.rb->getAngularVelocity());
    }
    b.rb->setLinearVelocity(btVector3(0, 0, 0));
    b.rb->setAngularVelocity(btVector3(0, 0, 0));
  } else if (!b.kinematic && (fresh || wasKinematic)) {
    b.rb->setLinearVelocity(toBt(k.velocity_));
    b.rb->setAngularVelocity(toBt(k.angularVelocity_));
  }

  applyMass(b);
  b.drag = -1;
  b.lockToPlane = !k.lockToPlane;  // forces the factors to be applied
  applyMotionFields(b);
  if (!b.solids.empty()) {
    b.rb->setRestitution(b.solids.front()->bounciness);
    b.rb->setFriction(b.solids.front()->friction);
  }
  float threshold = b.inscribed;
  b.rb->setCcdMotionThreshold(threshold);
  b.rb->setCcdSweptSphereRadius(kSweptSphereShare * threshold);

  int group = b.kinematic ? kKinematicSolid : kDynamicSolid;
  // A body with no solid collider still moves (and carries its triggers) but touches nothing.
  world_->addRigidBody(b.rb.get(), group, b.solids.empty() ? 0 : maskFor(group));
  b.inWorld = true;
  b.dirty = false;
  if (b.kinematic)
    b.rb->forceActivationState(DISABLE_DEACTIVATION);
  else
    b.rb->forceActivationState(ACTIVE_TAG);
  b.rb->activate(true);
}

void WorldImpl::applyMass(BodyRec& b) {
  Body& k = *b.body;
  float mass = k.mass;
  if (!(mass > 0)) {
    if (!b.warnedMass)
      engine_.log().warning("[physics] Body on \"" + b.object->path() + "\": mass must be above 0, using 1");
    b.warnedMass = true;
    mass = 1;
  }
  b.mass = mass;
  if (b.kinematic) {
    b.rb->setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    if (!b.solids.empty()) b.rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
    b.rb->setMassProps(mass, inertia);
    // A body that turns alike about every axis (a sphere, a cube) has no gyroscopic torque, which Bullet
    // would otherwise work out for it every step.
    int flags = b.rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    if (inertia.x() != inertia.y() || inertia.y() != inertia.z())
      flags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    b.rb->setFlags(flags);
  }
  b.rb->updateInertiaTensor();
  b.gravityApplied = Vec3(NAN);  // gravity scales with mass in Bullet: apply it again
}

void WorldImpl::applyMotionFields(BodyRec& b) {
  Body& k = *b.body;
  Vec3 g = (k.useGravity && !b.kinematic) ? gravity_ : Vec3(0);
  if (!(g == b.gravityApplied)) {
    b.rb->setGravity(toBt(g));
    b.gravityApplied = g;
    b.gravity = k.useGravity;
    b.rb->activate(true);
  }
  if (k.drag != b.drag) {
    b.drag = k.drag;
    // Bullet keeps (1 - damping)^t of the speed; this makes the decay e^(-drag × t).
    float damping = k.drag > 0 ? 1.0f - std::exp(-k.drag) : 0.0f;
    b.rb->setDamping(std::clamp(damping, 0.0f, 1.0f), 0);
  }
  if (k.lockToPlane != b.lockToPlane || k.freezeRotation != b.freezeRotation) {
    b.lockToPlane = k.lockToPlane;
    b.freezeRotation = k.freezeRotation;
    b.rb->setLinearFactor(btVector3(1, 1, b.lockToPlane ? 0 : 1));
    btVector3 angular = b.freezeRotation ? btVector3(0, 0, 0)
                        : b.lockToPlane  ? btVector3(0, 0, 1)
                                         : btVector3(1, 1, 1);
    b.rb->setAngularFactor(angular);
    if (b.lockToPlane && !b.kinematic) {
      btVector3 v = b.rb->getLinearVelocity();
      b.rb->setLinearVelocity(btVector3(v.x(), v.y(), 0));
    }
    b.rb->activate(true);
  }
}

}  // namespace bf::physics
