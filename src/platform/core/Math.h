#pragma once
// World math shared by the engine and the game: positions and velocities in world units (y up), rotations as
// quaternions, colours as four floats on the 0-to-1 scale.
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

inline Quat quatFromEulerDegrees(Vec3 deg) { return Quat(glm::radians(deg)); }
inline Vec3 eulerDegrees(Quat q) { return glm::degrees(glm::eulerAngles(q)); }

}  // namespace bf
