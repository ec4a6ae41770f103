// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/WorldImpl.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/physics/Groups.h"

namespace bf::physics {

namespace {

// Passes of the contact solver per step. Bullet's default of ten buys precision in tall stacks; six still
// hold a stack of six boxes upright, and cost far less when hundreds of pieces land at once.
constexpr int kSolverIterations = 6;

ColliderRec* recOfShape(const btCollisionObjectWrapper* w) {
  return static_cast<ColliderRec*>(w->getCollisionShape()->getUserPointer());
}

// Each contact point takes the average bounciness and friction of the two colliders that touch, found through
// the (child) shapes, so a body made of several colliders bounces by the one that was hit.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  ColliderRec* a = recOfShape(w0);
  ColliderRec* b = recOfShape(w1);
  if (a && b) {
    cp.m_combinedRestitution = 0.5f * (a->bounciness + b->bounciness);
    cp.m_combinedFriction = 0.5f * (a->friction + b->friction);
  }
  return true;
}

// Where Bullet combines without the shapes at hand: the objects' own values (a body's are its first
// collider's).
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return 0.5f * (a->getRestitution() + b->getRestitution());
}
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return 0.5f * (a->getFriction() + b->getFriction());
}

// Pairs form by kind, never between colliders kept apart by their bodies. Bullet asks only when a pair would
// be made, so a body whose collision group changes is taken out of the world and put back to drop its old
// pairs.
struct OverlapFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    BodyRec* a = WorldImpl::ownerOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    BodyRec* b = WorldImpl::ownerOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return !keptApart(a, b);
  }
};

}  // namespace

WorldImpl::WorldImpl(Engine& engine) : engine_(engine) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<Broadphase>();
  filter_ = std::make_unique<OverlapFilter>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<BulletWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(toBt(gravity_));
  world_->getSolverInfo().m_restitutionVelocityThreshold = BulletWorld::kRestitutionThreshold;
  world_->getSolverInfo().m_numIterations = kSolverIterations;
  // Static colliders are refreshed by hand when their objects move; only moving things are refreshed every
  // step.
  world_->setForceUpdateAllAabbs(false);
  gContactAddedCallback = &combineMaterials;
  gCalculateCombinedRestitutionCallback = &averageRestitution;
  gCalculateCombinedFrictionCallback = &averageFriction;
}

WorldImpl::~WorldImpl() {
  for (auto& c : colliders_) {
    if (c->own && c->own->getBroadphaseHandle()) world_->removeCollisionObject(c->own.get());
    if (c->collider) c->collider->rec_ = nullptr;
  }
  for (auto& c : departedColliders_)
    if (c->own && c->own->getBroadphaseHandle()) world_->removeCollisionObject(c->own.get());
  for (auto& b : bodies_) {
    if (!b) continue;
    if (b->inWorld) world_->removeRigidBody(b->rb.get());
    if (b->body) b->body->rec_ = nullptr;
  }
  for (auto& b : departedBodies_)
    if (b->inWorld) world_->removeRigidBody(b->rb.get());
}

// ---------------------------------------------------------------- joining and leaving

void WorldImpl::add(Collider& c) {
  if (c.rec_) return;
  auto rec = std::make_unique<ColliderRec>();
  rec->collider = &c;
  rec->object = &c.object();
  rec->id = nextId();
  rec->slot = colliders_.size();
  c.rec_ = rec.get();
  colliders_.push_back(std::move(rec));
}

void WorldImpl::remove(Collider& c) {
  ColliderRec* r = c.rec_;
  if (!r) return;
  c.rec_ = nullptr;
  r->dead = true;
  r->diedAt = stepCount_;
  if (r->owner) {
    auto& m = r->owner->members;
    m.erase(std::remove(m.begin(), m.end(), r), m.end());
  }
  unflushed_.push_back(r);
  size_t slot = r->slot;
  departedColliders_.push_back(std::move(colliders_[slot]));
  if (slot + 1 != colliders_.size()) {
    colliders_[slot] = std::move(colliders_.back());
    colliders_[slot]->slot = slot;
  }
  colliders_.pop_back();
}

void WorldImpl::removeForGood(Collider& c) {
  // Leaving now, it is the last one queued; one that left before (switched off) is looked for.
  bool leavingNow = c.rec_ != nullptr;
  remove(c);
  auto it = leavingNow ? unflushed_.end() - 1
                       : std::find_if(unflushed_.begin(), unflushed_.end(),
                                      [&](ColliderRec* r) { return r->collider == &c; });
  if (it == unflushed_.end()) return;
  ColliderRec* r = *it;
  unflushed_.erase(it);
  // Its own object is on its way out: only the other side hears of the pairs ending.
  endPairsOf(*r, false);
  r->flushed = true;
}

void WorldImpl::add(Body& b) {
  if (b.rec_) return;
  auto rec = std::make_unique<BodyRec>();
  rec->body = &b;
  rec->object = &b.object();
  rec->id = nextId();
  b.rec_ = rec.get();
  rec->slot = bodies_.size();
  bodies_.push_back(std::move(rec));
  bodyOrderDirty_ = true;
  ownershipDirty_ = true;
}

void WorldImpl::remove(Body& b) {
  BodyRec* r = b.rec_;
  if (!r) return;
  if (r->rb && !r->kinematic) {
    b.velocity_ = toVec(r->rb->getLinearVelocity());
    b.angularVelocity_ = toVec(r->rb->getAngularVelocity());
  }
  b.rec_ = nullptr;
  r->dead = true;
  r->diedAt = stepCount_;
  for (ColliderRec* m : r->members) m->owner = nullptr;
  r->members.clear();
  ownershipDirty_ = true;
  // Its place is left empty until the next sync closes the gaps, so that a breakable's hundred pieces leaving
  // at once cost a pass over the list rather than a search and a shift each.
  departedBodies_.push_back(std::move(bodies_[r->slot]));
  ++bodyGaps_;
}

void WorldImpl::closeBodyGaps() {
  if (bodyGaps_ == 0) return;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), nullptr), bodies_.end());
  bodyGaps_ = 0;
  for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot = i;
}

// ---------------------------------------------------------------- bodies' motion

Vec3 WorldImpl::velocity(const Body& b) const {
  BodyRec* r = b.rec_;
  if (!r || !r->rb || r->kinematic) return b.velocity_;
  return toVec(r->rb->getLinearVelocity());
}

void WorldImpl::setVelocity(Body& b, Vec3 v) {
  if (b.lockToPlane) v.z = 0;
  BodyRec* r = b.rec_;
  if (!r || !r->rb || r->kinematic) {
    b.velocity_ = v;
    return;
  }
  r->rb->setLinearVelocity(toBt(v));
  r->rb->activate(true);
}

Vec3 WorldImpl::angularVelocity(const Body& b) const {
  BodyRec* r = b.rec_;
  if (!r || !r->rb || r->kinematic) return b.angularVelocity_;
  return toVec(r->rb->getAngularVelocity());
}

void WorldImpl::setAngularVelocity(Body& b, Vec3 w) {
  BodyRec* r = b.rec_;
  if (!r || !r->rb || r->kinematic) {
    b.angularVelocity_ = w;
    return;
  }
  r->rb->setAngularVelocity(toBt(w));
  r->rb->activate(true);
}

void WorldImpl::addImpulse(Body& b, Vec3 impulse) {
  BodyRec* r = b.rec_;
  if (!r || !r->rb || r->kinematic) {
    float m = b.mass > 0 ? b.mass : 1.0f;
    setVelocity(b, b.velocity_ + impulse / m);
    return;
  }
  r->rb->applyCentralImpulse(toBt(impulse));
  r->rb->activate(true);
}

void WorldImpl::setGravity(Vec3 g) {
  gravity_ = g;
  world_->setGravity(toBt(g));
}

// ---------------------------------------------------------------- records behind Bullet objects

ColliderRec* WorldImpl::colliderOf(const btCollisionObject* o, int childIndex) {
  auto* h = static_cast<Handle*>(o->getUserPointer());
  if (!h) return nullptr;
  if (h->kind == Handle::OfCollider) return static_cast<ColliderRec*>(h);
  auto* b = static_cast<BodyRec*>(h);
  if (b->solids.empty()) return nullptr;
  if (!b->compound) return b->solids.front();
  if (childIndex < 0 || size_t(childIndex) >= b->solids.size()) return nullptr;
  return b->solids[size_t(childIndex)];
}

BodyRec* WorldImpl::ownerOf(const btCollisionObject* o) {
  auto* h = static_cast<Handle*>(o->getUserPointer());
  if (!h) return nullptr;
  if (h->kind == Handle::OfBody) return static_cast<BodyRec*>(h);
  return static_cast<ColliderRec*>(h)->owner;
}

size_t WorldImpl::bodyCount() const {
  return bodies_.size() - bodyGaps_;
}
size_t WorldImpl::colliderCount() const {
  return colliders_.size();
}
size_t WorldImpl::awakeBodyCount() const {
  return size_t(std::count_if(bodies_.begin(), bodies_.end(),
                              [](auto& b) { return b && b->inWorld && b->rb->isActive(); }));
}

}  // namespace bf::physics
