// SPDX-License-Identifier: GPL-3.0-or-later
// The side panels of a wide window: every value the HUD is given, the run's points against the best run,
// the section the player is in and the depth reached, kept as the best depth at a death.
#include <gmock/gmock.h>

#include "../player/RunFixture.h"
#include "attributes/PointsSystem.h"
#include "course/LevelManager.h"
#include "platform/services/ServiceStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "screens/BudgetMeter.h"
#include "screens/HUDPanels.h"
#include "services/LifetimeStats.h"
#include "services/LocalStore.h"

namespace bf::test {
namespace {

class Panels : public RunFixture {
 protected:
  void SetUp() override {}
  static constexpr Rect kWide{{-1167, 0}, {2247, 1920}}, kTall{{0, 0}, {1080, 1920}};
  void start(int bestRun, int bestDepth, Rect window = kWide) {
    ServiceStore* store = localServiceStore(*engine);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->changeStats(
        {{LifetimeStats::kBestRun, bestRun, true}, {LifetimeStats::kBestDepth, bestDepth, true}}));
    engine->system<UiSystem>().setWindowArea(window);
    RunFixture::SetUp();
    toIdle();
    frames(2);
  }
  HUDPanels& panels() { return *obj("HUD").getComponent<HUDPanels>(); }
  std::string text(const Ref<Text>& t) { return toUtf8(t->text); }
  int64_t stat(const std::string& name) { return localServiceStore(*engine)->stats()[name]; }
};

TEST_F(Panels, ShowWhatTheHudIsGivenAndTheRunAgainstTheBest) {
  start(40, 0);
  EXPECT_EQ(panels().BestRun, 40);
  EXPECT_EQ(text(panels().Best), "40");
  const Color toBeat = panels().Best->color;

  player().points->PointsEarnedThisRun = 12;
  hud().SetScore(112);
  EXPECT_EQ(text(panels().Points), "112");
  EXPECT_EQ(text(panels().RunPoints), "+12");
  EXPECT_EQ(text(panels().Best), "40");
  EXPECT_EQ(panels().Best->color, toBeat);

  player().points->PointsEarnedThisRun = 41;  // beaten: the best shown is this run's, marked
  hud().SetScore(141);
  EXPECT_EQ(text(panels().Best), "41");
  EXPECT_EQ(panels().Best->color, panels().BeatenColor);

  hud().SetScoreMult(0.5f);
  EXPECT_EQ(text(panels().Multiplier), "1.5");
  for (auto [set, meter] :
       std::initializer_list<std::pair<void (HUD::*)(int), Ref<BudgetMeter> HUDPanels::*>>{
           {&HUD::SetLifeCount, &HUDPanels::Lives},
           {&HUD::SetBounceCount, &HUDPanels::Bounces},
           {&HUD::SetBreakCount, &HUDPanels::Breaks},
           {&HUD::SetGlitch, &HUDPanels::Glitches}}) {
    (hud().*set)(7);
    EXPECT_EQ(text((panels().*meter)->Count), "7");
  }
}

TEST_F(Panels, TheDepthReachedIsShownAndKeptAsTheBestAtADeath) {
  start(0, 30);
  EXPECT_FLOAT_EQ(panels().BestDepth, 30);
  EXPECT_EQ(text(panels().BestDepthLabel), "30");
  EXPECT_TRUE(panels().BestMark->active());
  const Vec3 top = player().StartingPoint;
  player().object().setPosition(top - Vec3(0, 80, 0));
  frames(1);
  EXPECT_EQ(text(panels().Depth), "80");
  EXPECT_EQ(text(panels().BestDepthLabel), "80") << "below the old best, the deepest is this run's";
  EXPECT_EQ(panels().BestDepthLabel->color, panels().BeatenColor);
  player().object().setPosition(top - Vec3(0, 20, 0));  // climbing back keeps the deepest point
  frames(1);
  EXPECT_EQ(text(panels().Depth), "20");
  EXPECT_FLOAT_EQ(panels().RunDepth, 80);
  // The marks sit down the ruler in proportion: the player's above the best's once back up.
  EXPECT_LT(panels().PlayerMark->localPosition().y, panels().BestMark->localPosition().y);

  kill();
  EXPECT_EQ(stat(LifetimeStats::kBestDepth), 80);
}

// The panels do not show in a tall window, but the deepest point of its run is the best depth all the same.
TEST_F(Panels, ARunInATallWindowKeepsItsDepthToo) {
  start(0, 0, kTall);
  player().object().setPosition(player().StartingPoint - Vec3(0, 90, 0));
  frames(1);
  kill();
  EXPECT_EQ(stat(LifetimeStats::kBestDepth), 90);
}

// The real course: the section is the one of the latest checkpoint above the player, by the name the panel
// gives the level manager's sections.
class CourseSections : public EngineFixture {};

TEST_F(CourseSections, TheSectionShownIsTheOneOfTheLatestCheckpointAbove) {
  engine->log().setConsole(false);
  engine->system<UiSystem>().setWindowArea({{-1167, 0}, {2247, 1920}});
  ASSERT_TRUE(engine->loadSceneNow("Play").ok());
  Player& player = *engine->findFirst<Player>();
  for (int i = 0; i < 600 && player.curState != "PlayerIdle_State"; ++i) frames(1);  // the display shows
  frames(2);
  HUDPanels& panels = *engine->findFirst<HUDPanels>();
  auto shown = [&] { return toUtf8(panels.Section->text); };
  EXPECT_EQ(shown(), "BOOT SECTOR");
  engine->findFirst<LevelManager>()->LoadNextLevel();  // the second section, as a checkpoint would load it
  frames(30);
  for (auto [depth, section] :
       {std::pair{300.0f, "BOOT SECTOR"}, {520.0f, "NET LAYER"}, {100.0f, "BOOT SECTOR"}}) {
    player.object().setPosition(player.StartingPoint - Vec3(0, depth, 0));
    frames(1);
    EXPECT_EQ(shown(), section) << depth;
  }
}

}  // namespace
}  // namespace bf::test
