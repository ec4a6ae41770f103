// SPDX-License-Identifier: GPL-3.0-or-later
// One world step, the poses written back to the objects, and the contact and trigger events that follow.
#include <algorithm>

#include "platform/core/Object.h"
#include "platform/physics/WorldImpl.h"

namespace bf::physics {

namespace {

// Manifold points at most this far apart count as touching. Bullet keeps points a little beyond contact and a
// resting body hovers around zero, so a strict "below zero" would drop real contacts from one step to the
// next.
constexpr float kTouchTolerance = 0.02f;

// Bullet lets a body sleep once it has been slower than its sleeping thresholds (0.8 units/s, 1 rad/s) for
// two seconds, long enough that a body slowly tipping over or starting to slide is never frozen on the way,
// but debris that has come to rest then costs a solver pass and a collision test every step for two seconds.
// A body that stays slower than these speeds for this long without speeding up is settling, and goes to sleep
// at once: one starting to tip or slide speeds up all the while (and is left to Bullet's rule), one being
// pushed out of a surface slows down and is asleep within a few millimetres of where it would stop, and the
// top of a bounce is under this speed for a fraction of this time (gravity changes the speed by 2 units/s in
// it).
constexpr float kStillSpeed = 0.2f;     // units per second
constexpr float kStillSpin = 0.05f;     // radians per second
constexpr float kStillTime = 0.1f;      // seconds
constexpr float kSpeedUpSpeed = 0.01f;  // units per second gained over kStillTime that counts as speeding up
constexpr float kSpeedUpSpin = 0.005f;  // radians per second, likewise

const char* callbackName(PairEventKind k) {
  switch (k) {
    case PairEventKind::Enter:
      return "onTriggerEnter";
    case PairEventKind::Stay:
      return "onTriggerStay";
    case PairEventKind::Leave:
      return "onTriggerLeave";
    case PairEventKind::Contact:
      return "onContact";
  }
  return "";
}

}  // namespace

void WorldImpl::step(float dt) {
  ++stepCount_;
  sync(true);
  world_->stepSimulation(dt, 0, dt);
  std::vector<BodyRec*> sweeping;
  afterStep(dt, sweeping);

  std::vector<TrackedPair> now;
  collectPairs(now);
  std::vector<Passing> passing;
  sweepTriggers(sweeping, now, passing);
  std::vector<PairEvent> events;
  tracker_.update(std::move(now), events);
  // Everything that left before this step is out of every pair now.
  uint64_t releasable = stepCount_ - 1;
  deliver(events);
  deliverPassing(passing);
  auto gone = [releasable](auto& r) { return r->diedAt <= releasable && r->flushed; };
  departedColliders_.erase(std::remove_if(departedColliders_.begin(), departedColliders_.end(), gone),
                           departedColliders_.end());
  departedBodies_.erase(
      std::remove_if(departedBodies_.begin(), departedBodies_.end(),
                     [releasable](auto& r) { return r->diedAt <= releasable && !r->inWorld; }),
      departedBodies_.end());
}

void WorldImpl::afterStep(float dt, std::vector<BodyRec*>& sweeping) {
  // One visit to each body that moved: its pose written back, its settling watched, and whether it went far
  // enough to have jumped a trigger. The sweep itself waits until every pose is written, since it looks at
  // the other bodies' triggers where they are now.
  parentFrame_ = {};
  for (auto& bp : bodies_) {
    if (!bp) continue;
    BodyRec& b = *bp;
    if (!b.movedThisStep) {
      b.stillFor = 0;
      continue;
    }
    writeBack(b);
    float moved = (b.rb->getWorldTransform().getOrigin() - b.startPose.getOrigin()).length();
    watchSettling(b, moved / dt, dt);
    if (thinnestTrigger_ != kNoTrigger && moved > thinnestTrigger_) sweeping.push_back(&b);
  }
}

void WorldImpl::writeBack(BodyRec& b) {
  // The colliders moving with the body keep their place relative to it, so the pose written here gives the
  // next sync nothing to do for them, unless game code has moved them since the last one: the solids in its
  // shape move with it, and its triggers (objects of their own) are placed here from its pose.
  carried_.clear();
  for (ColliderRec* m : b.members)
    if (!m->dead && m->placedAs != ColliderRec::Placed::None && m->version == m->object->transformVersion() &&
        (m->placedAs == ColliderRec::Placed::Child ? m->placedIn == &b : m->isTrigger))
      carried_.push_back(m);
  const btTransform& t = b.rb->getWorldTransform();
  Object& o = *b.object;
  if (Object* p = o.parent()) {
    // Bodies under one parent (a breakable's pieces) share the inverse of its pose, worked out again only
    // when the parent has moved, which includes its being a body written back just before.
    if (p != parentFrame_.parent || p->transformVersion() != parentFrame_.version)
      parentFrame_ = {p, p->transformVersion(), glm::inverse(p->worldMatrix()), glm::inverse(p->rotation())};
    o.setLocalPosition(Vec3(parentFrame_.toLocal * glm::vec4(toVec(t.getOrigin()), 1)));
    if (!b.freezeRotation) o.setLocalRotation(parentFrame_.toLocalRotation * toQuat(t.getRotation()));
  } else {
    o.setPosition(toVec(t.getOrigin()));
    if (!b.freezeRotation) o.setRotation(toQuat(t.getRotation()));
  }
  b.version = o.transformVersion();
  for (ColliderRec* m : carried_) {
    m->version = m->object->transformVersion();
    if (m->placedAs != ColliderRec::Placed::Own) continue;
    btTransform world = t * m->local;
    m->own->setWorldTransform(world);
    m->own->setInterpolationWorldTransform(world);
    world_->refreshBounds(*m->own);
  }
}

// `speed` is measured by how far the body went in this step rather than by its velocity: a body pushed out of
// a deep overlap moves without any (Bullet corrects it apart from the velocity).
void WorldImpl::watchSettling(BodyRec& b, float speed, float dt) {
  btRigidBody& rb = *b.rb;
  if (rb.getActivationState() != ACTIVE_TAG || speed >= kStillSpeed) {
    b.stillFor = 0;
    return;
  }
  // The turn's axis scaled by the sine of its angle, from the skew part of the rotation between the two
  // poses: unlike the angle's cosine, it keeps its precision for the tiny turns that matter here.
  const btTransform& end = rb.getWorldTransform();
  btMatrix3x3 turn = b.startPose.getBasis().transposeTimes(end.getBasis());
  btVector3 axis(turn[2][1] - turn[1][2], turn[0][2] - turn[2][0], turn[1][0] - turn[0][1]);
  float spin = 0.5f * axis.length() / dt;
  if (spin >= kStillSpin) {
    b.stillFor = 0;
    return;
  }
  if (b.stillFor == 0) {
    b.stillSpeed = speed;
    b.stillSpin = spin;
  }
  b.stillFor += dt;
  if (b.stillFor < kStillTime) return;
  b.stillFor = 0;
  // Bullet's own count then passes its limit in the next step, and the body's island sleeps once all of it
  // is ready to.
  if (speed <= b.stillSpeed + kSpeedUpSpeed && spin <= b.stillSpin + kSpeedUpSpin)
    rb.setDeactivationTime(std::max(rb.getDeactivationTime(), gDeactivationTime));
}

void WorldImpl::collectPairs(std::vector<TrackedPair>& out) const {
  int n = dispatcher_->getNumManifolds();
  out.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    int touching = -1;
    for (int p = 0; p < m->getNumContacts() && touching < 0; ++p)
      if (m->getContactPoint(p).getDistance() <= kTouchTolerance) touching = p;
    if (touching < 0) continue;
    const btManifoldPoint& pt = m->getContactPoint(touching);
    ColliderRec* c0 = colliderOf(m->getBody0(), pt.m_index0);
    ColliderRec* c1 = colliderOf(m->getBody1(), pt.m_index1);
    if (!c0 || !c1 || c0 == c1 || c0->dead || c1->dead) continue;
    TrackedPair tp;
    tp.key = pairKey(c0->id, c1->id);
    bool firstIsA = c0->id < c1->id;
    tp.a = firstIsA ? c0 : c1;
    tp.b = firstIsA ? c1 : c0;
    tp.trigger = c0->isTrigger || c1->isTrigger;
    tp.point = toVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
    // Bullet's normal points from the manifold's second object towards its first.
    Vec3 normal = toVec(pt.m_normalWorldOnB);
    tp.normal = firstIsA ? normal : -normal;
    out.push_back(tp);
  }
}

// ---------------------------------------------------------------- ending pairs

void WorldImpl::endPairsOf(ColliderRec& c, bool toOwnSide, bool later) {
  if (c.triggerPairs == 0) return;  // contact pairs just lapse; nothing is said when a contact ends
  std::vector<TrackedPair> ended;
  auto& pairs = tracker_.pairs();
  auto it = std::stable_partition(pairs.begin(), pairs.end(),
                                  [&](const TrackedPair& p) { return p.a != &c && p.b != &c; });
  ended.assign(it, pairs.end());
  pairs.erase(it, pairs.end());
  for (const TrackedPair& p : ended) {
    if (!p.trigger) continue;
    p.a->triggerPairs--;
    p.b->triggerPairs--;
  }
  for (const TrackedPair& p : ended) {
    if (!p.trigger || !p.announced) continue;
    ColliderRec& other = p.a == &c ? *p.b : *p.a;
    if (later) {
      pendingLeaves_.push_back({PairEventKind::Leave, p.key, &c, &other, p.point, p.normal});
      continue;
    }
    if (!other.dead) deliverTrigger(other, c, PairEventKind::Leave, false);
    if (toOwnSide && !other.dead) deliverTrigger(c, other, PairEventKind::Leave, false);
  }
}

// ---------------------------------------------------------------- delivery

template <class F>
void WorldImpl::toComponents(Object& o, const char* callback, const ColliderRec* self,
                             const ColliderRec* other, F&& fn) {
  const auto& comps = o.components();
  for (size_t i = 0; i < comps.size(); ++i) {
    if ((self && self->dead) || (other && other->dead)) return;
    Component* c = comps[i].get();
    if (!c->isLive() || !c->enabled() || !c->hadFirstActivation() || !o.activeInTree()) continue;
    engine_.guarded(*c, callback, [&] { fn(*c); });
  }
}

void WorldImpl::deliverTrigger(ColliderRec& self, ColliderRec& other, PairEventKind kind, bool requireAlive) {
  Collider& otherCollider = *other.collider;
  auto call = [&](Component& c) {
    if (kind == PairEventKind::Enter)
      c.onTriggerEnter(otherCollider);
    else if (kind == PairEventKind::Stay)
      c.onTriggerStay(otherCollider);
    else
      c.onTriggerLeave(otherCollider);
  };
  const ColliderRec* s = requireAlive ? &self : nullptr;
  const ColliderRec* t = requireAlive ? &other : nullptr;
  toComponents(*self.object, callbackName(kind), s, t, call);
  BodyRec* owner = self.owner;
  if (owner && !owner->dead && owner->object != self.object)
    toComponents(*owner->object, callbackName(kind), s, t, call);
}

Vec3 WorldImpl::preStepVelocityOf(const ColliderRec& c) const {
  return c.owner && !c.owner->dead ? c.owner->preStepVelocity : Vec3(0);
}

void WorldImpl::deliverContact(ColliderRec& self, ColliderRec& other, const PairEvent& e, float sign) {
  Contact contact;
  contact.collider = self.collider;
  contact.other = other.collider;
  contact.otherObject = other.object;
  contact.otherBodyObject = other.owner && !other.owner->dead ? other.owner->object : other.object;
  contact.point = e.point;
  contact.normal = e.normal * sign;
  contact.relativeVelocity = preStepVelocityOf(self) - preStepVelocityOf(other);
  auto call = [&](Component& c) { c.onContact(contact); };
  toComponents(*self.object, "onContact", &self, &other, call);
  BodyRec* owner = self.owner;
  if (owner && !owner->dead && owner->object != self.object)
    toComponents(*owner->object, "onContact", &self, &other, call);
}

void WorldImpl::deliver(const std::vector<PairEvent>& events) {
  for (const PairEvent& e : events) {
    ColliderRec& a = *e.a;
    ColliderRec& b = *e.b;
    switch (e.kind) {
      case PairEventKind::Leave:
        // Leaves are said even when one side has just gone, as long as the other is there to hear it.
        if (!a.dead || !b.dead) {
          if (!a.dead) deliverTrigger(a, b, e.kind, false);
          if (!b.dead) deliverTrigger(b, a, e.kind, false);
        }
        break;
      case PairEventKind::Enter:
      case PairEventKind::Stay: {
        if (a.dead || b.dead) break;
        TrackedPair* p = tracker_.find(e.key);
        if (!p) break;  // ended meanwhile by a departure
        p->announced = true;
        deliverTrigger(a, b, e.kind, true);
        deliverTrigger(b, a, e.kind, true);
        break;
      }
      case PairEventKind::Contact:
        if (a.dead || b.dead) break;
        deliverContact(a, b, e, 1);
        deliverContact(b, a, e, -1);
        break;
    }
  }
}

void WorldImpl::deliverPassing(const std::vector<Passing>& passing) {
  for (const Passing& p : passing) {
    for (PairEventKind kind : {PairEventKind::Enter, PairEventKind::Leave}) {
      if (p.a->dead || p.b->dead) break;
      deliverTrigger(*p.a, *p.b, kind, true);
      deliverTrigger(*p.b, *p.a, kind, true);
    }
  }
}

}  // namespace bf::physics
