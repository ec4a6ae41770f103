// SPDX-License-Identifier: GPL-3.0-or-later
// Mesh renderers: a renderer's own colour change stays its own, the shared material reaches every user, and
// the desktop's draw list holds exactly the renderers that are active and enabled.
#include <fstream>

#include "RenderFixture.h"
#include "platform/render/MeshRenderer.h"

namespace bf::test {
namespace {

// Three renderers on the same material and one with none.
constexpr const char* kScene = R"({"objects": [
  {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "Test/Cyan"}]},
  {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "capsule", "material": "Test/Cyan"}]},
  {"name": "C", "components": [{"type": "MeshRenderer", "mesh": "quad", "material": "Test/Cyan"}]},
  {"name": "Bare", "components": [{"type": "MeshRenderer"}]}
]})";

class MeshRendererTest : public RenderFixture {
 protected:
  void SetUp() override { loadJson(kScene); }
  MeshRenderer& r(const char* name) { return comp<MeshRenderer>(name); }
};

constexpr Color kRed{1, 0, 0, 1};

TEST_F(MeshRendererTest, OwnColourChangeDoesNotLeak) {
  Color cyan = r("B").color();
  r("A").material().color = kRed;
  EXPECT_EQ(r("A").color(), kRed);
  EXPECT_TRUE(r("A").hasOwnMaterial());
  EXPECT_EQ(r("A").materialInUse()->name, "Test/Cyan (Instance)");
  EXPECT_EQ(r("B").color(), cyan);
  EXPECT_EQ(r("C").color(), cyan);
  EXPECT_EQ(loadMaterial(engine->assets(), "Test/Cyan").value()->color, cyan);
  // The copy keeps the rest of the material.
  EXPECT_EQ(r("A").shading(), Shading::Glow);
  EXPECT_EQ(r("A").emission(), r("B").emission());
}

TEST_F(MeshRendererTest, SharedMaterialReachesEveryUserWithoutACopy) {
  r("A").material();
  r("B").materialInUse()->color = kRed;
  EXPECT_EQ(r("B").color(), kRed);
  EXPECT_EQ(r("C").color(), kRed);
  EXPECT_NE(r("A").color(), kRed);
}

TEST_F(MeshRendererTest, SetMaterialSharesUntilTheNextOwnCopy) {
  r("A").material().color = kRed;
  // As the death pieces take the shape's material: the same material object.
  r("Bare").setMaterial(r("A").materialInUse());
  EXPECT_EQ(r("Bare").materialInUse(), r("A").materialInUse());
  EXPECT_EQ(r("Bare").color(), kRed);
  EXPECT_FALSE(r("Bare").hasOwnMaterial());
  r("Bare").material().color = Color{0, 1, 0, 1};
  EXPECT_EQ(r("A").color(), kRed);
  // Back on the shared asset: the own copy is gone.
  r("A").setMaterial(loadMaterial(engine->assets(), "Test/Cyan").value());
  EXPECT_EQ(r("A").color(), r("B").color());
}

TEST_F(MeshRendererTest, NoMaterialDrawsWhiteAndCopiesADefault) {
  EXPECT_EQ(r("Bare").materialInUse(), nullptr);
  EXPECT_EQ(r("Bare").color(), Color{});
  EXPECT_EQ(r("Bare").meshKind(), MeshKind::Cube);
  r("Bare").setTint(kRed);
  EXPECT_EQ(r("Bare").materialInUse()->name, "Default (Instance)");
  EXPECT_EQ(r("Bare").tint(), kRed);
}

TEST_F(MeshRendererTest, DrawListHoldsActiveEnabledRenderersOnly) {
  auto listed = [&](const char* name) {
    const auto& v = render().meshRenderers();
    return std::find(v.begin(), v.end(), &r(name)) != v.end();
  };
  EXPECT_EQ(render().meshRenderers().size(), 4u);
  r("A").setEnabled(false);
  obj("B").setActive(false);
  EXPECT_FALSE(listed("A"));
  EXPECT_FALSE(listed("B"));
  EXPECT_TRUE(listed("C"));
  r("A").setEnabled(true);
  EXPECT_TRUE(listed("A"));
  engine->remove(obj("C"));
  EXPECT_EQ(render().meshRenderers().size(), 2u);  // A and Bare
}

TEST_F(MeshRendererTest, WorldMatrixFollowsTheObject) {
  obj("A").setPosition(Vec3(1, 2, 3));
  obj("A").setLocalScale(Vec3(2));
  glm::vec4 p = r("A").worldMatrix() * glm::vec4(0.5f, 0, 0, 1);
  EXPECT_FLOAT_EQ(p.x, 2);
  EXPECT_FLOAT_EQ(p.y, 2);
  EXPECT_FLOAT_EQ(p.z, 3);
}

class MeshRendererSceneErrors : public RenderFixture {};

// A bad scene value stops the scene from loading, with a message naming the field and what is wrong.
TEST_F(MeshRendererSceneErrors, BadValuesFailTheLoad) {
  struct Case {
    const char* components;
    const char* message;
  } cases[] = {
      {R"([{"type": "MeshRenderer", "material": "Test/Missing"}])",
       "materials/Test/Missing.json: no such material file"},
      {R"([{"type": "MeshRenderer", "material": "../../secret"}])", "bad material name"},
      {R"([{"type": "MeshRenderer", "mesh": "torus"}])",
       "expected \"sphere\", \"capsule\", \"cube\" or \"quad\""},
      // The colour is state while running (the driver reads and sets it); a scene gives a material instead.
      {R"([{"type": "MeshRenderer", "color": [1, 0, 0, 1]}])",
       "field \"MeshRenderer.color\" is not set in scenes"},
  };
  for (const auto& c : cases) {
    TempDir d;
    std::string file = d.str() + "/bad.json";
    std::ofstream(file) << R"({"objects": [{"name": "Wall", "components": )" << c.components << "}]}";
    Status s = engine->loadSceneFileNow(file);
    ASSERT_FALSE(s.ok()) << c.components;
    EXPECT_NE(s.error().find("MeshRenderer."), std::string::npos) << s.error();
    EXPECT_NE(s.error().find(c.message), std::string::npos) << s.error();
  }
}

}  // namespace
}  // namespace bf::test
