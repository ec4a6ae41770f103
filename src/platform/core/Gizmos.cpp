// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Gizmos.h"

#include <cmath>

namespace bf {

void Gizmos::wireSphere(Vec3 c, float r, Color col) {
  constexpr int kSegments = 24;
  // One circle around each axis, 72 lines in all.
  for (int axis = 0; axis < 3; ++axis)
    for (int i = 0; i < kSegments; ++i) {
      float a0 = 6.2831853f * float(i) / kSegments, a1 = 6.2831853f * float(i + 1) / kSegments;
      auto at = [&](float a) {
        Vec3 p(0);
        p[(axis + 1) % 3] = std::cos(a) * r;
        p[(axis + 2) % 3] = std::sin(a) * r;
        return c + p;
      };
      line(at(a0), at(a1), col);
    }
}

void Gizmos::wireBox(Vec3 c, Vec3 h, Quat q, Color col) {
  Vec3 corner[8];
  for (int i = 0; i < 8; ++i)
    corner[i] = c + q * Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
  // Corners joined by an edge differ in one index bit; starting only where it is clear draws each
  // of the 12 edges once.
  for (int i = 0; i < 8; ++i)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(i & bit)) line(corner[i], corner[i | bit], col);
}

}  // namespace bf
