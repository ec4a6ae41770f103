// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversions between the engine's math types and Bullet's (single precision). Internal to the physics
// module.
#include <btBulletDynamicsCommon.h>

#include "platform/core/Math.h"

namespace bf::physics {

inline btVector3 toBt(Vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 toVec(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion toBt(Quat q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat toQuat(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform toBt(Vec3 p, Quat q) {
  return btTransform(toBt(q), toBt(p));
}

}  // namespace bf::physics
