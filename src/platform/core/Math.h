// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// World math shared by the engine and the game: positions and velocities in world units (y up), rotations as
// quaternions, colours as four floats on the 0-to-1 scale.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bf {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// Whole-number sums and conversions that stop at the 32-bit limits instead of overflowing: points, lives and
// attribute levels come partly from save files, which may hold any value a file can.
inline int32_t saturatingAdd(int32_t a, int64_t b) {
  return int32_t(std::clamp<int64_t>(int64_t(a) + std::clamp<int64_t>(b, INT32_MIN * 2LL, INT32_MAX * 2LL),
                                     INT32_MIN, INT32_MAX));
}
inline int32_t saturatingInt(double v) {
  if (std::isnan(v)) return 0;
  return int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

inline Quat quatFromEulerDegrees(Vec3 deg) {
  return Quat(glm::radians(deg));
}
inline Vec3 eulerDegrees(Quat q) {
  return glm::degrees(glm::eulerAngles(q));
}

}  // namespace bf
