// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace bf {

namespace {

constexpr float kPi = 3.14159265358979f;

// A grid of `rows` x (`segments` + 1) vertices wrapped around y, joined into quads. The seam column is
// repeated so that each ring closes without sharing a vertex with the first column.
void joinRings(MeshData& m, uint32_t first, int rows, int segments) {
  uint32_t cols = uint32_t(segments) + 1;
  for (int r = 0; r + 1 < rows; ++r)
    for (int s = 0; s < segments; ++s) {
      uint32_t a = first + uint32_t(r) * cols + uint32_t(s);
      uint32_t b = a + cols;
      // Rows go from top to bottom, columns counter-clockwise seen from above.
      m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
}

// Sine of a polar angle, exactly 0 at the poles so that the pole rings close to one point.
float polarSin(float polar) {
  float s = std::sin(polar);
  return std::fabs(s) < 1e-5f ? 0.0f : s;
}

// A vertex ring at height `y` whose surface normal leans by `polar` (0 up, pi down); `radius` is the
// sphere's, the ring's own being radius * sin(polar).
void addRing(MeshData& m, float radius, float y, float polar, int segments) {
  float s = polarSin(polar);
  for (int k = 0; k <= segments; ++k) {
    float phi = 2 * kPi * float(k) / float(segments);
    Vec3 dir(std::sin(phi), 0, std::cos(phi));
    Vec3 n(dir.x * s, std::cos(polar), dir.z * s);
    m.vertices.push_back({Vec3(dir.x * radius * s, y, dir.z * radius * s), glm::normalize(n)});
  }
}

}  // namespace

MeshData makeSphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    float polar = kPi * float(r) / float(rings);
    addRing(m, radius, radius * std::cos(polar), polar, segments);
  }
  joinRings(m, 0, rings + 1, segments);
  return m;
}

MeshData makeCapsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  float half = std::max(height, 2 * radius) / 2 - radius;  // half length of the straight part
  MeshData m;
  for (int r = 0; r <= rings; ++r) {  // top cap, pole to equator
    float polar = 0.5f * kPi * float(r) / float(rings);
    addRing(m, radius, half + radius * std::cos(polar), polar, segments);
  }
  for (int r = 0; r <= rings; ++r) {  // bottom cap, equator to pole
    float polar = 0.5f * kPi + 0.5f * kPi * float(r) / float(rings);
    addRing(m, radius, -half + radius * std::cos(polar), polar, segments);
  }
  joinRings(m, 0, 2 * (rings + 1), segments);
  return m;
}

MeshData makeCube(Vec3 size) {
  Vec3 h = size * 0.5f;
  MeshData m;
  // Each face: its normal and two axes spanning it, chosen so that u x v = normal (counter-clockwise
  // outside).
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : faces) {
    uint32_t base = uint32_t(m.vertices.size());
    for (auto [su, sv] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}})
      m.vertices.push_back({(f[0] + f[1] * su + f[2] * sv) * h, f[0]});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return m;
}

MeshData makeQuad(Vec2 size) {
  Vec2 h = size * 0.5f;
  MeshData m;
  m.vertices = {{{-h.x, -h.y, 0}, {0, 0, 1}},
                {{h.x, -h.y, 0}, {0, 0, 1}},
                {{h.x, h.y, 0}, {0, 0, 1}},
                {{-h.x, h.y, 0}, {0, 0, 1}}};
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

}  // namespace bf
