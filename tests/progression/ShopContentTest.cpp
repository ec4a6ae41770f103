// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own shop, character, highlight and sound panels (assets/templates): they load, every line is
// priced level by level, and the display of a run has room for the most the shop and a character can give.
#include <gmock/gmock.h>

#include <algorithm>

#include "EngineFixture.h"
#include "progression/CharacterSelection.h"
#include "progression/ProgressionShopOption.h"
#include "screens/HUD.h"

namespace bf::test {
namespace {

class ShopContentTest : public EngineFixture {
 protected:
  void SetUp() override {
    loadJson(R"({"objects": [{"name": "Controls", "components": [{"type": "MobileControls"}]}]})");
    for (const char* name : {"ShopContent", "CharacterContent", "HighlightContent", "SoundContent", "HUD"})
      ASSERT_NE(engine->spawn(name, Vec3(0)), nullptr) << name;
  }
  const ProgressionShopOption& line(const std::string& type) {
    for (auto* o : engine->findAll<ProgressionShopOption>(true))
      if (o->UpgradeType == type) return *o;
    throw std::runtime_error("no line " + type);
  }
  template <class F>
  int mostOfAnyCharacter(F value) {
    int most = 0;
    for (auto* c : engine->findAll<CharacterSelection>(true))
      if (!c->StatTexts.empty()) most = std::max(most, value(*c));
    return most;
  }
};

TEST_F(ShopContentTest, EveryLineHasOnePriceAndOneImagePerLevelRisingInPrice) {
  const std::vector<std::string> types = {"Speed",        "Control", "ItemDraw", "Bounciness",
                                          "Breakability", "Rockets", "Lives"};
  EXPECT_EQ(engine->findAll<ProgressionShopOption>(true).size(), types.size());
  for (const std::string& t : types) {
    const ProgressionShopOption& l = line(t);
    EXPECT_EQ(l.PointCost.size(), size_t(l.MaxUpgrade)) << t;
    EXPECT_EQ(l.UpgradeImages.size(), size_t(l.MaxUpgrade)) << t;
    EXPECT_TRUE(std::is_sorted(l.PointCost.begin(), l.PointCost.end())) << t;
    EXPECT_LE(l.PointCost.front(), 40) << t;  // the first level within a good run or two
  }
  EXPECT_EQ(engine->findAll<CharacterSelection>(true).size(),
            4u);  // three characters and the material picker
}

TEST_F(ShopContentTest, TheRunDisplayHoldsTheMostAnyCharacterWithTheWholeShopCanHave) {
  HUD& hud = *engine->findFirst<HUD>(true);
  const int bounces =
      mostOfAnyCharacter([](auto& c) { return c.Bounciness; }) + line("Bounciness").MaxUpgrade;
  const int breaks =
      mostOfAnyCharacter([](auto& c) { return c.Breakability; }) + line("Breakability").MaxUpgrade;
  const int lives = CharacterSelection::kLives + line("Lives").MaxUpgrade;
  EXPECT_GE(int(hud.BounceImages.size()), bounces);
  EXPECT_GE(int(hud.BreakImages.size()), breaks);
  EXPECT_GE(int(hud.Lives.size()), lives);
}

}  // namespace
}  // namespace bf::test
