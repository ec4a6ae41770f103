// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shapes the game draws, built on the CPU as indexed triangle lists (counter-clockwise seen from
// outside): a sphere, a capsule, a cube and a quad, centred on the origin. Sizes follow the colliders: a unit
// sphere has diameter 1, a capsule stands along y with its total height, a cube has edge 1, a quad faces +z.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace bf {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;  // unit length
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
};

// `segments` around y (at least 3), `rings` from pole to pole (at least 2).
MeshData makeSphere(float radius, int segments, int rings);
// Two hemispheres joined by a cylinder; `height` is the whole length, clamped to at least 2 * radius.
// `rings` per hemisphere (at least 1).
MeshData makeCapsule(float radius, float height, int segments, int rings);
MeshData makeCube(Vec3 size);
MeshData makeQuad(Vec2 size);

}  // namespace bf
