// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/BulletWorld.h"

#include "platform/physics/Groups.h"
#include "platform/physics/WorldImpl.h"

namespace bf::physics {

namespace {

struct Side {
  btRigidBody* rb = nullptr;  // null or immovable: takes no share of the bounce
  btScalar invMass = 0;
  btVector3 before{0, 0, 0};  // velocity at the start of the step
};

Side sideOf(const btCollisionObject* o) {
  Side s;
  auto* rb = const_cast<btRigidBody*>(btRigidBody::upcast(o));
  if (!rb || rb->isStaticOrKinematicObject()) return s;
  s.rb = rb;
  s.invMass = rb->getInvMass();
  if (BodyRec* b = WorldImpl::ownerOf(o)) s.before = toBt(b->preStepVelocity);
  return s;
}

struct AnyLeaf : btDbvt::ICollide {
  void Process(const btDbvtNode*) override { found = true; }
  bool found = false;
};

btDbvtVolume boundsOf(const btCollisionObject& o) {
  const btBroadphaseProxy& p = *o.getBroadphaseHandle();
  return btDbvtVolume::FromMM(p.m_aabbMin, p.m_aabbMax);
}

}  // namespace

void BulletWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
  track(*o, group, mask);
}

void BulletWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  int last = m_nonStaticRigidBodies.size() - 1;
  body->setUserIndex3(last >= 0 && m_nonStaticRigidBodies[last] == body ? last : -1);
  track(*body, group, mask);
}

void BulletWorld::removeCollisionObject(btCollisionObject* o) {
  untrack(*o);
  btDiscreteDynamicsWorld::removeCollisionObject(o);
}

void BulletWorld::removeRigidBody(btRigidBody* body) {
  untrack(*body);
  // Bullet finds the body in its list of moving bodies by a search through the list, which makes a crowd of
  // bodies leaving at once cost the square of their number. The list is changed here as Bullet changes it
  // (the last body takes the leaving one's place), so the order of the bodies, and with it the step, stays
  // the same.
  int i = body->getUserIndex3();
  if (i < 0 || i >= m_nonStaticRigidBodies.size() || m_nonStaticRigidBodies[i] != body)
    return btDiscreteDynamicsWorld::removeRigidBody(body);
  int last = m_nonStaticRigidBodies.size() - 1;
  m_nonStaticRigidBodies.swap(i, last);
  m_nonStaticRigidBodies[i]->setUserIndex3(i);
  m_nonStaticRigidBodies.pop_back();
  body->setUserIndex3(-1);
  btCollisionWorld::removeCollisionObject(body);
}

void BulletWorld::refreshBounds(btCollisionObject& o) {
  updateSingleAabb(&o);
  if (!(o.getBroadphaseHandle()->m_collisionFilterGroup & (kStaticSolid | kKinematicSolid)))
    return;  // untracked
  auto it = immovableLeaves_.find(&o);
  if (it == immovableLeaves_.end()) return;
  btDbvtVolume bounds = boundsOf(o);
  immovables_.update(it->second, bounds);
}

// Adding a body may pass through addCollisionObject as well: tracking twice keeps one leaf.
void BulletWorld::track(btCollisionObject& o, int group, int mask) {
  if (!(group & (kStaticSolid | kKinematicSolid)) || mask == 0 || !o.getBroadphaseHandle()) return;
  btDbvtNode*& leaf = immovableLeaves_[&o];
  btDbvtVolume bounds = boundsOf(o);
  if (leaf)
    immovables_.update(leaf, bounds);
  else
    leaf = immovables_.insert(bounds, &o);
}

void BulletWorld::untrack(btCollisionObject& o) {
  auto it = immovableLeaves_.find(&o);
  if (it == immovableLeaves_.end()) return;
  immovables_.remove(it->second);
  immovableLeaves_.erase(it);
}

void BulletWorld::createPredictiveContacts(btScalar timeStep) {
  pauseContinuousFarFromWalls(timeStep);
  // Bullet would work out every moving body's next pose to see whether it needs a sweep; only those with a
  // continuous-collision threshold can, so only they are handed over, in Bullet's order.
  releasePredictiveContacts();
  sweepable_.clear();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getCcdSquareMotionThreshold() != 0) sweepable_.push_back(body);
  }
  if (sweepable_.size() > 0) createPredictiveContactsInternal(&sweepable_[0], sweepable_.size(), timeStep);
}

void BulletWorld::integrateTransforms(btScalar timeStep) {
  btDiscreteDynamicsWorld::integrateTransforms(timeStep);
  for (int i = 0; i < paused_.size(); ++i) paused_[i].body->setCcdMotionThreshold(paused_[i].threshold);
  paused_.clear();
  bouncePredictedContacts();
}

void BulletWorld::pauseContinuousFarFromWalls(btScalar timeStep) {
  paused_.clear();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    btScalar threshold = body->getCcdMotionThreshold();
    if (threshold <= 0 || body->isStaticOrKinematicObject() || !body->isActive()) continue;
    btScalar motion = body->getLinearVelocity().length() * timeStep;
    if (motion <= threshold) continue;  // Bullet would not sweep it anyway
    btVector3 lo, hi;
    body->getCollisionShape()->getAabb(body->getWorldTransform(), lo, hi);
    // Twice the move each way: the solver may still speed the body up or turn it within this step.
    btVector3 reach(2 * motion, 2 * motion, 2 * motion);
    AnyLeaf near;
    immovables_.collideTV(immovables_.m_root, btDbvtVolume::FromMM(lo - reach, hi + reach), near);
    if (near.found) continue;
    paused_.push_back({body, threshold});
    body->setCcdMotionThreshold(0);
  }
}

void BulletWorld::bouncePredictedContacts() {
  for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
    btPersistentManifold* m = m_predictiveManifolds[i];
    Side a = sideOf(m->getBody0()), b = sideOf(m->getBody1());
    btScalar share = a.invMass + b.invMass;
    if (share <= 0) continue;
    btScalar e = 0.5f * (m->getBody0()->getRestitution() + m->getBody1()->getRestitution());
    if (e <= 0) continue;
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.m_appliedImpulse <= 0) continue;    // the prediction did not come true
      const btVector3& n = pt.m_normalWorldOnB;  // from the second body towards the first
      btScalar approach = (a.before - b.before).dot(n);
      if (-approach < kRestitutionThreshold) continue;
      btVector3 va = a.rb ? a.rb->getLinearVelocity() : btVector3(0, 0, 0);
      btVector3 vb = b.rb ? b.rb->getLinearVelocity() : btVector3(0, 0, 0);
      btScalar wanted = -e * approach;
      btScalar now = (va - vb).dot(n);
      if (now >= wanted) continue;
      btScalar j = (wanted - now) / share;
      if (a.rb) a.rb->setLinearVelocity(va + n * (j * a.invMass * a.rb->getLinearFactor()));
      if (b.rb) b.rb->setLinearVelocity(vb - n * (j * b.invMass * b.rb->getLinearFactor()));
    }
  }
}

}  // namespace bf::physics
