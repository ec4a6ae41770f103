// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in shapes: closed, facing outwards, with unit normals and the sizes the colliders have.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "platform/desktop/MeshBuilder.h"

namespace bf {
namespace {

struct ShapeCase {
  const char* name;
  std::function<MeshData()> make;
  Vec3 halfExtent;  // the largest |x|, |y|, |z| a vertex reaches
  bool closed;      // a solid (every triangle faces away from the centre)
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, WellFormedAndTheRightSize) {
  const auto& c = GetParam();
  MeshData m = c.make();
  ASSERT_FALSE(m.vertices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  Vec3 reach(0);
  for (const auto& v : m.vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << c.name;
    reach = glm::max(reach, glm::abs(v.position));
  }
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(reach[a], c.halfExtent[a], 1e-4f) << c.name << " axis " << a;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    for (size_t k = 0; k < 3; ++k) ASSERT_LT(m.indices[i + k], m.vertices.size());
    Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
         d = m.vertices[m.indices[i + 2]].position;
    Vec3 n = glm::cross(b - a, d - a);
    if (glm::length(n) < 1e-7f) continue;  // the collapsed triangles at a pole
    Vec3 centre = (a + b + d) / 3.0f;
    // Counter-clockwise seen from outside: the face normal points the way the vertex normals do.
    Vec3 vn = m.vertices[m.indices[i]].normal + m.vertices[m.indices[i + 1]].normal +
              m.vertices[m.indices[i + 2]].normal;
    EXPECT_GT(glm::dot(n, vn), 0) << c.name << " triangle " << i / 3;
    if (c.closed) {
      EXPECT_GT(glm::dot(n, centre), 0) << c.name << " triangle " << i / 3;
    }
  }
}

const ShapeCase kShapes[] = {
    {"sphere", [] { return makeSphere(0.5f, 32, 16); }, Vec3(0.5f), true},
    {"capsule", [] { return makeCapsule(0.5f, 2.0f, 24, 6); }, Vec3(0.5f, 1.0f, 0.5f), true},
    {"capsule_shorter_than_its_width_is_a_sphere", [] { return makeCapsule(0.5f, 0.4f, 24, 6); }, Vec3(0.5f),
     true},
    {"cube", [] { return makeCube(Vec3(1)); }, Vec3(0.5f), true},
    {"box", [] { return makeCube(Vec3(4, 0.4f, 1.2f)); }, Vec3(2, 0.2f, 0.6f), true},
    {"quad", [] { return makeQuad(Vec2(1)); }, Vec3(0.5f, 0.5f, 0), false},
    // Too few segments and rings are raised to the least that makes a solid.
    {"coarsest_sphere", [] { return makeSphere(1, 1, 1); }, Vec3(0.8660254f, 1, 1), true},
};

std::string shapeName(const ::testing::TestParamInfo<ShapeCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Builtin, Shapes, ::testing::ValuesIn(kShapes), shapeName);

TEST(Shapes, QuadFacesPlusZ) {
  MeshData q = makeQuad(Vec2(2, 3));
  for (const auto& v : q.vertices) EXPECT_EQ(v.normal, Vec3(0, 0, 1));
  Vec3 n = glm::cross(q.vertices[q.indices[1]].position - q.vertices[q.indices[0]].position,
                      q.vertices[q.indices[2]].position - q.vertices[q.indices[0]].position);
  EXPECT_GT(n.z, 0);
}

}  // namespace
}  // namespace bf
