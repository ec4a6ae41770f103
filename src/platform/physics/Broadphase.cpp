// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/Broadphase.h"

namespace bf::physics {

Broadphase::Broadphase() = default;
Broadphase::~Broadphase() = default;

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int group, int mask, btDispatcher* dispatcher) {
  // The mask is looked at only here, so an object whose mask later turns to or from 0 needs a new
  // proxy to change sides.
  if (mask != 0) return tree_.createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
  auto* proxy = new btBroadphaseProxy(aabbMin, aabbMax, userPtr, group, mask);
  // This mark must be set before the proxy is handed out: without it the other methods would pass
  // the proxy to the tree, which expects its own larger proxy type with a leaf in it.
  proxy->m_uniqueId = kPairless;
  return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (pairless(proxy))
    delete proxy;
  else
    tree_.destroyProxy(proxy, dispatcher);
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
  if (!pairless(proxy)) return tree_.setAabb(proxy, aabbMin, aabbMax, dispatcher);
  // Storing the bounds is the whole update, as there is no leaf to move.
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
}

void Broadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  if (!pairless(proxy)) return tree_.getAabb(proxy, aabbMin, aabbMax);
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                         const btVector3& aabbMin, const btVector3& aabbMax) {
  // Objects with mask 0 are not in the tree, so rays and box queries never report them.
  tree_.rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
}

void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                          btBroadphaseAabbCallback& callback) {
  tree_.aabbTest(aabbMin, aabbMax, callback);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  tree_.calculateOverlappingPairs(dispatcher);
}
btOverlappingPairCache* Broadphase::getOverlappingPairCache() {
  return tree_.getOverlappingPairCache();
}
const btOverlappingPairCache* Broadphase::getOverlappingPairCache() const {
  return tree_.getOverlappingPairCache();
}
void Broadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  tree_.getBroadphaseAabb(aabbMin, aabbMax);
}
void Broadphase::resetPool(btDispatcher* dispatcher) {
  tree_.resetPool(dispatcher);
}
void Broadphase::printStats() {
  tree_.printStats();
}

}  // namespace bf::physics
