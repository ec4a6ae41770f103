// SPDX-License-Identifier: GPL-3.0-or-later
// Ray casts and collider lines for the debug overlay.
#include "platform/core/Object.h"
#include "platform/physics/WorldImpl.h"

namespace bf::physics {

namespace {

// Keeps the nearest hit as its base does, plus the child shape that was hit, which raycast needs
// to tell apart the colliders sharing one body.
struct NearestRay : btCollisionWorld::ClosestRayResultCallback {
  NearestRay(const btVector3& from, const btVector3& to, bool triggers)
      : btCollisionWorld::ClosestRayResultCallback(from, to), triggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!triggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
    auto* h = static_cast<const Handle*>(o->getUserPointer());
    // The handle's kind decides which record the pointer may be cast to. Refusing dead records
    // here, before the hit test, lets the ray go on to whatever lies behind them.
    if (!h) return false;
    if (h->kind == Handle::OfBody) return !static_cast<const BodyRec*>(h)->dead;
    return !static_cast<const ColliderRec*>(h)->dead;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet passes a compound's child index in m_triangleIndex, and no shape info for a plain
    // convex shape, hence -1. Results arrive only when nearer than the closest so far, so the last
    // index stored belongs to the final hit.
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  bool triggers;
  int child = -1;
};

const Color kSolidColor{0.2f, 1.0f, 0.3f, 1};
const Color kSleepingColor{0.5f, 0.5f, 0.5f, 1};
const Color kTriggerColor{1.0f, 0.85f, 0.1f, 1};

void drawShape(Gizmos& g, const ColliderRec& c, const btTransform& pose, Color color) {
  Vec3 centre = toVec(pose.getOrigin());
  Quat rot = toQuat(pose.getRotation());
  switch (c.shape.kind) {
    case ColliderShape::Sphere:
      g.wireSphere(centre, static_cast<const btSphereShape&>(*c.btShape).getRadius(), color);
      break;
    case ColliderShape::Box:
      g.wireBox(centre, toVec(static_cast<const btBoxShape&>(*c.btShape).getHalfExtentsWithMargin()), rot,
                color);
      break;
    case ColliderShape::Capsule: {
      const auto& cap = static_cast<const btCapsuleShape&>(*c.btShape);
      float r = cap.getRadius(), half = cap.getHalfHeight();
      Vec3 up = rot * Vec3(0, half, 0);
      g.wireSphere(centre + up, r, color);
      g.wireSphere(centre - up, r, color);
      for (Vec3 side : {Vec3(r, 0, 0), Vec3(-r, 0, 0), Vec3(0, 0, r), Vec3(0, 0, -r)}) {
        Vec3 s = rot * side;
        g.line(centre + up + s, centre - up + s, color);
      }
      break;
    }
  }
}

}  // namespace

std::optional<RaycastHit> WorldImpl::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                             bool includeTriggers) {
  float len = glm::length(direction);
  if (!(len > 0) || !(maxDistance > 0)) return std::nullopt;
  sync();
  Vec3 dir = direction / len;
  btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
  NearestRay ray(from, to, includeTriggers);
  world_->rayTest(from, to, ray);
  if (!ray.hasHit()) return std::nullopt;
  ColliderRec* c = colliderOf(ray.m_collisionObject, ray.child);
  if (!c || c->dead) return std::nullopt;
  RaycastHit hit;
  hit.collider = c->collider;
  hit.object = c->object;
  hit.point = toVec(ray.m_hitPointWorld);
  hit.normal = glm::normalize(toVec(ray.m_hitNormalWorld));
  hit.distance = ray.m_closestHitFraction * maxDistance;
  return hit;
}

void WorldImpl::debugDraw(Gizmos& g) const {
  for (const auto& cp : colliders_) {
    const ColliderRec& c = *cp;
    if (!c.btShape) continue;
    if (c.placedAs == ColliderRec::Placed::Own) {
      drawShape(g, c, c.own->getWorldTransform(), c.isTrigger ? kTriggerColor : kSolidColor);
    } else if (c.placedAs == ColliderRec::Placed::Child && c.placedIn && c.placedIn->rb) {
      const btRigidBody& rb = *c.placedIn->rb;
      // The local pose is relative to the body, so the body's pose must be the left factor.
      drawShape(g, c, rb.getWorldTransform() * c.local, rb.isActive() ? kSolidColor : kSleepingColor);
    }
  }
}

}  // namespace bf::physics
