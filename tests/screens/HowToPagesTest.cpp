// SPDX-License-Identifier: GPL-3.0-or-later
// The how-to-play pages show what they tell: every control, obstacle and item of the course has an entry with
// its picture, an icon of the game's set; an entry naming an icon the set does not have is refused at load,
// naming the file and the entry.
#include <gmock/gmock.h>

#include <fstream>
#include <set>

#include "EngineFixture.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bf::test {
namespace {

class HowToPages : public EngineFixture {};

TEST_F(HowToPages, EveryControlObstacleAndItemHasAnEntryWithItsIcon) {
  ASSERT_TRUE(engine->loadSceneNow("MainMenu").ok());
  Object* pages = engine->resolvePath("HowToPanel/Frame/Box/Pages");
  ASSERT_NE(pages, nullptr);
  std::set<std::string> shown;
  for (Object* page : pages->children()) {
    Object* entries = page->child("Entries");
    ASSERT_NE(entries, nullptr) << page->path();
    EXPECT_FALSE(entries->children().empty()) << page->path() << " tells in text alone";
    for (Object* entry : entries->children()) {
      const Object* icon = entry->child("Icon");
      const Image* image = icon ? icon->getComponent<Image>() : nullptr;
      ASSERT_NE(image, nullptr) << entry->path() << " has no picture";
      EXPECT_EQ(image->shape, ImageShape::Icon) << entry->path();
      EXPECT_FALSE(entry->child("Name")->getComponent<Text>()->text.empty()) << entry->path();
      shown.insert(image->icon);
    }
  }
  // The controls, then what the course holds (the world's obstacles and power-ups, walls, breakables,
  // checkpoints).
  for (const char* needed :
       {"arrowDown", "arrowLeft", "arrowRight", "glitch", "pause", "bounce", "break", "checkpoint", "spikes",
        "slowArea", "boostArea", "boostItem", "shield", "star", "multiplier", "switch"})
    EXPECT_TRUE(shown.count(needed)) << "no entry shows " << needed;
}

TEST_F(HowToPages, AnEntryWithAnUnknownIconIsRefusedNamingTheFileAndTheEntry) {
  const std::string file = dataDir.str() + "/howto.json";
  std::ofstream(file) << R"({"objects": [{"name": "HowTo", "components": [{"type": "Canvas"}], "children": [
    {"name": "Entries", "children": [{"name": "Teleporter", "children": [
      {"name": "Icon", "components": [{"type": "Image", "shape": "teleporter"}]}]}]}]}]})";
  Status s = engine->loadSceneFileNow(file);
  ASSERT_FALSE(s.ok());
  EXPECT_THAT(s.error(), ::testing::HasSubstr(file));
  EXPECT_THAT(s.error(), ::testing::HasSubstr("HowTo/Entries/Teleporter/Icon"));
  EXPECT_THAT(s.error(), ::testing::HasSubstr("\"teleporter\""));
  EXPECT_THAT(s.error(), ::testing::HasSubstr("the icons of ui/icons.json"));
}

}  // namespace
}  // namespace bf::test
