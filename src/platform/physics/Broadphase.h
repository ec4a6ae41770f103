// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bullet's dynamic-tree broadphase, less the objects that pair with nothing. A body with no solid collider (a
// breakable's piece carries only a trigger, or nothing at all once its band is switched off) still has to be
// in the world to move, but in the tree it would only make every other moving object's search longer; here it
// gets a proxy of its own that no search ever visits. Internal to the physics module.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace bf::physics {

class Broadphase : public btBroadphaseInterface {
 public:
  Broadphase();
  ~Broadphase() override;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int group, int mask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin, const btVector3& aabbMax) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override;
  const btOverlappingPairCache* getOverlappingPairCache() const override;
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void resetPool(btDispatcher* dispatcher) override;
  void printStats() override;

 private:
  static bool pairless(const btBroadphaseProxy* proxy) { return proxy->m_uniqueId == kPairless; }
  static constexpr int kPairless = -1;  // the tree numbers its own proxies from 1
  btDbvtBroadphase tree_;
};

}  // namespace bf::physics
