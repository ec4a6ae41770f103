// SPDX-License-Identifier: GPL-3.0-or-later
// Triggers crossed within one step. Bullet's own sweep for fast bodies skips objects without contact
// response, so a body quick enough to jump over a thin trigger between two steps would never be seen inside
// it; each fast collider is swept here from its pose before the step to its pose after it, against triggers
// only.
#include <algorithm>

#include "platform/physics/Groups.h"
#include "platform/physics/WorldImpl.h"

namespace bf::physics {

namespace {

constexpr float kTouchTolerance = 0.02f;

struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
  TriggerSweep(const ColliderRec& mover, int group) : mover(mover), group(group) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    int other = proxy->m_collisionFilterGroup;
    if (!(other & (kStaticTrigger | kMovingTrigger)) || !groupsPair(group, other)) return false;
    ColliderRec* c = WorldImpl::colliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject), -1);
    return c && !c->dead && c != &mover && !keptApart(c->owner, mover.owner);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    ColliderRec* c = WorldImpl::colliderOf(r.m_hitCollisionObject, -1);
    if (c && std::find(hits.begin(), hits.end(), c) == hits.end()) hits.push_back(c);
    return 1;  // every hit, not just the nearest: m_closestHitFraction stays at 1
  }
  const ColliderRec& mover;
  int group;
  std::vector<ColliderRec*> hits;
};

struct Touch : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= kTouchTolerance) touching = true;
    return 0;
  }
  bool touching = false;
};

}  // namespace

bool WorldImpl::overlapsAt(const ColliderRec& mover, const btTransform& pose,
                           const ColliderRec& other) const {
  btCollisionObject probe;
  probe.setCollisionShape(mover.btShape.get());
  probe.setWorldTransform(pose);
  Touch touch;
  world_->contactPairTest(&probe, other.own.get(), touch);
  return touch.touching;
}

void WorldImpl::sweepTriggers(const std::vector<BodyRec*>& sweeping, const std::vector<TrackedPair>& now,
                              std::vector<Passing>& out) {
  auto known = [&](uint64_t key) {
    if (tracker_.find(key)) return true;
    return std::any_of(now.begin(), now.end(), [key](const TrackedPair& p) { return p.key == key; });
  };
  for (BodyRec* bp : sweeping) {
    BodyRec& b = *bp;
    const btTransform& end = b.rb->getWorldTransform();
    float distance = (end.getOrigin() - b.startPose.getOrigin()).length();
    for (ColliderRec* m : b.members) {
      // Overlaps are checked once per step, so a trigger can only be jumped by a move longer than the mover's
      // and the trigger's thickness together.
      if (m->dead || m->placedAs == ColliderRec::Placed::None ||
          distance <= 2 * m->inscribed + thinnestTrigger_)
        continue;
      btTransform from = b.startPose * m->local, to = end * m->local;
      TriggerSweep sweep(*m, m->isTrigger ? kMovingTrigger : kDynamicSolid);
      world_->convexSweepTest(m->btShape.get(), from, to, sweep);
      std::sort(sweep.hits.begin(), sweep.hits.end(),
                [](ColliderRec* x, ColliderRec* y) { return x->id < y->id; });
      for (ColliderRec* h : sweep.hits) {
        if (known(pairKey(m->id, h->id)) || overlapsAt(*m, to, *h)) continue;  // seen the usual way
        out.push_back(m->id < h->id ? Passing{m, h} : Passing{h, m});
      }
    }
  }
}

}  // namespace bf::physics
