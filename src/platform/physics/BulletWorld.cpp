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

// Finds whether anything immovable (a static or kinematic solid) lies in a box.
struct ImmovableNear : btBroadphaseAabbCallback {
  explicit ImmovableNear(const btCollisionObject* self) : self(self) {}
  bool process(const btBroadphaseProxy* proxy) override {
    if ((proxy->m_collisionFilterGroup & (kStaticSolid | kKinematicSolid)) && proxy->m_clientObject != self) found = true;
    return !found;
  }
  const btCollisionObject* self;
  bool found = false;
};

}  // namespace

void BulletWorld::createPredictiveContacts(btScalar timeStep) {
  pauseContinuousFarFromWalls(timeStep);
  btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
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
    ImmovableNear near(body);
    getBroadphase()->aabbTest(lo - reach, hi + reach, near);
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
      if (pt.m_appliedImpulse <= 0) continue;  // the prediction did not come true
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
