// SPDX-License-Identifier: GPL-3.0-or-later
// Icons from a game's file: every part kind read with its options, and bad files refused naming the file, the
// icon and the part; an Image names a built-in shape or an icon of the set, both ways through its "shape".
#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixture.h"
#include "platform/ui/IconSet.h"
#include "platform/ui/Image.h"

namespace bf::test {
namespace {

TEST(IconSetFile, PartsAreReadWithTheirOptions) {
  TempDir dir;
  const std::string file = dir.str() + "/icons.json";
  std::ofstream(file) << R"({"icons": {"dot": [{"circle": [0, 0, 0.5], "outline": 0.1},
      {"box": [0, 0, 0.2, 0.2], "round": 0.05, "cut": true}], "heart": [{"heart": [0.9]}]}})";
  auto set = IconSet::load(file);
  ASSERT_TRUE(set) << set.error();
  const Icon* dot = set->find("dot");
  ASSERT_TRUE(dot);
  ASSERT_EQ(dot->parts.size(), 2u);
  EXPECT_EQ(dot->parts[0].kind, IconPart::Circle);
  EXPECT_FLOAT_EQ(dot->parts[0].v[2], 0.5f);
  EXPECT_FLOAT_EQ(dot->parts[0].outline, 0.1f);
  EXPECT_TRUE(dot->parts[1].cut);
  EXPECT_FLOAT_EQ(dot->parts[1].round, 0.05f);
  EXPECT_NE(set->find("heart")->id, dot->id);
  EXPECT_FALSE(set->find("star"));
}

TEST(IconSetFile, BadFilesAreRefusedNamingTheIconAndThePart) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"icons": []})", "an object with an \"icons\" object was expected"},
      {R"({"icons": {"a": []}})", "icon \"a\": a list of parts was expected"},
      {R"({"icons": {"a": [{"star": [1]}]}})", "icon \"a\" part 0: one of \"box\""},
      {R"({"icons": {"a": [{"box": [1, 2]}]}})", "icon \"a\" part 0: \"box\" takes 4 numbers"},
      {R"({"icons": {"a": [{"circle": [0, 0, 1], "box": [0, 0, 1, 1]}]}})", "both \"box\" and \"circle\""},
      {R"({"icons": {"a": [{"circle": [0, "x", 1]}]}})", "\"circle\" holds \"x\", not a number"},
      {R"({"icons": {"a": [{"circle": [0, 0, 1], "round": -1}]}})",
       "\"round\" must be a number of at least 0"},
      {R"({"icons": {"a": [{"circle": [0, 0, 1], "cut": true}]}})", "icon \"a\": every part is cut"},
  };
  TempDir dir;
  const std::string file = dir.str() + "/icons.json";
  for (auto [text, says] : cases) {
    std::ofstream(file) << text;
    auto set = IconSet::load(file);
    ASSERT_FALSE(set) << text;
    EXPECT_NE(set.error().find(file), std::string::npos) << set.error();
    EXPECT_NE(set.error().find(says), std::string::npos) << set.error();
  }
}

class ImageShapes : public EngineFixture {};

TEST_F(ImageShapes, AShapeIsABuiltInOneOrAnIconOfTheGame) {
  Object& o = engine->createObject("Probe");
  Image& img = o.addComponent<Image>();
  const std::pair<const char*, ImageShape> cases[] = {
      {"rounded", ImageShape::Rounded}, {"skull", ImageShape::Icon}, {"rect", ImageShape::Rect}};
  for (auto [name, shape] : cases) {
    auto out = runScenario(std::string(R"([{"set": "Probe", "field": "Image.shape", "value": ")") + name +
                           R"("}, {"get": "Probe", "field": "Image.shape"}])");
    EXPECT_EQ(img.shape, shape) << name;
    EXPECT_EQ(out.back()["value"], name);
  }
  auto out = runScenario(R"([{"set": "Probe", "field": "Image.shape", "value": "hexagon"}])", false);
  EXPECT_NE(out.back()["error"].get<std::string>().find("\"skull\""), std::string::npos) << out.back();
  EXPECT_EQ(img.shape, ImageShape::Rect) << "a refused name changes nothing";
}

}  // namespace
}  // namespace bf::test
