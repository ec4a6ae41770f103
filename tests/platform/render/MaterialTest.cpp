// SPDX-License-Identifier: GPL-3.0-or-later
// Materials by asset name: what a file gives, every way a file or a name can be wrong, the one shared
// material per name, and the game's own palette.
#include <filesystem>

#include "RenderFixture.h"
#include "platform/render/Material.h"

namespace bf::test {
namespace {

// Loads materials by name and checks the values, the sharing and the error texts that come back.
// Most tests go through the engine's assets and the small files under Test, while the palette test
// opens the game's asset folder by itself and needs no engine. A load returns either a shared
// pointer to the material or an error text, so success is checked before the value is read.
class MaterialTest : public RenderFixture {};

TEST_F(MaterialTest, ReadsEveryKeyAndDefaultsTheRest) {
  auto cyan = loadMaterial(engine->assets(), "Test/Cyan");
  ASSERT_TRUE(cyan.ok()) << cyan.error();
  const Material& m = *cyan.value();
  EXPECT_EQ(m.name, "Test/Cyan");
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(m.color, (Color{0, 240 / 255.0f, 1, 1}));
  EXPECT_EQ(m.shading, Shading::Glow);
  // A channel may go above 1: the blue of 2 must come through without being clamped.
  EXPECT_EQ(m.finalEmission(), (Color{0, 1, 2, 1}));

  auto plain = loadMaterial(engine->assets(), "Test/Plain");
  ASSERT_TRUE(plain.ok()) << plain.error();
  EXPECT_EQ(plain.value()->color, Color{});
  EXPECT_EQ(plain.value()->finalEmission(), (Color{0, 0, 0, 1}));
  EXPECT_EQ(plain.value()->shading, Shading::Lit);
}

TEST_F(MaterialTest, OneSharedMaterialPerName) {
  auto a = loadMaterial(engine->assets(), "Test/Cyan");
  auto b = loadMaterial(engine->assets(), "Test/Cyan");
  ASSERT_TRUE(a.ok() && b.ok());
  // This compares the pointers, not the contents, and the colour written through one handle below
  // must show through the other.
  EXPECT_EQ(a.value(), b.value());
  a.value()->color = Color{1, 0, 0, 1};
  EXPECT_EQ(b.value()->color, (Color{1, 0, 0, 1}));
}

// Each bad file or name gives an error that names the file (or the name) and the fault.
TEST_F(MaterialTest, ErrorsNameTheFileAndTheFault) {
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"Test/Missing", "materials/Test/Missing.json: no such material file"},
      {"Test/Broken", "materials/Test/Broken.json: not valid JSON"},
      {"Test/NotObject", "materials/Test/NotObject.json: a material is a JSON object"},
      {"Test/BadShading",
       "materials/Test/BadShading.json: \"shading\" must be \"lit\", \"unlit\" or \"glow\""},
      {"Test/UnknownKey", "materials/Test/UnknownKey.json: unknown key \"colour\""},
      {"Test/BadColor", "materials/Test/BadColor.json: \"color\": expected a colour"},
      {"Test/NegativeGlow", "materials/Test/NegativeGlow.json: \"emissionIntensity\": must not be negative"},
      {"../materials/Test/Cyan", "bad material name \"../materials/Test/Cyan\""},
      {"/etc/passwd", "bad material name"},
      {"Test//Cyan", "bad material name"},
      {"Test/./Cyan", "bad material name"},
      {"", "bad material name"},
  };
  // The last five names are refused for their spelling alone. The one starting with \"..\" would
  // lead, as a path, to the existing Cyan file, but is still an error.
  for (const auto& c : cases) {
    auto r = loadMaterial(engine->assets(), c.name);
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_NE(r.error().find(c.message), std::string::npos) << c.name << ": " << r.error();
  }
}

TEST_F(MaterialTest, SceneValueByNameOrNull) {
  LoadContext ctx{engine.get(), "scene.json"};
  MaterialPtr m;
  ASSERT_TRUE(FieldCodec<MaterialPtr>::load("Test/Cyan", m, ctx).ok());
  EXPECT_EQ(FieldCodec<MaterialPtr>::save(m), "Test/Cyan");
  // The pointer still holds Cyan here, so loading null has to clear it, not just leave it alone.
  ASSERT_TRUE(FieldCodec<MaterialPtr>::load(nullptr, m, ctx).ok());
  EXPECT_EQ(m, nullptr);
  EXPECT_TRUE(FieldCodec<MaterialPtr>::save(m).is_null());
  Status s = FieldCodec<MaterialPtr>::load(3, m, ctx);
  EXPECT_FALSE(s.ok());
}

// The game's own palette: every file under assets/materials loads.
TEST(GamePalette, EveryMaterialLoads) {
  namespace fs = std::filesystem;
  Assets assets(BITFALL_ASSETS_DIR);
  fs::path root = fs::path(BITFALL_ASSETS_DIR) / "materials";
  int count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".json") continue;
    // Turns a path back into a name: Player/Sphere.json under the root gives \"Player/Sphere\",
    // with forward slashes on every platform.
    std::string name = fs::relative(entry.path(), root).replace_extension().generic_string();
    auto r = loadMaterial(assets, name);
    EXPECT_TRUE(r.ok()) << r.error();
    ++count;
  }
  // An empty folder would pass the loop without checking anything.
  EXPECT_GT(count, 0);
  // The loop only sees files that exist, so a deleted or renamed material is caught by this list
  // instead.
  for (const char* name : {"Player/Sphere", "Player/Capsule", "Player/Cube", "Course/Wall",
                           "Course/Breakable", "Course/Checkpoint", "Course/Obstacle", "Course/PowerUp"})
    EXPECT_TRUE(loadMaterial(assets, name).ok()) << name;
}

}  // namespace
}  // namespace bf::test
