// SPDX-License-Identifier: GPL-3.0-or-later
// The daily run's and the statistics' buttons on the game's own main menu: the keyboard reaches each of them
// from its neighbours, and Enter on them opens their panels or starts the daily run.
#include <gtest/gtest.h>

#include <fmt/core.h>
#include "EngineFixture.h"

#include "platform/core/Event.h"
#include "platform/core/Format.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/ServiceStore.h"
#include "platform/services/ServicesSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progression/CharacterChoices.h"
#include "run/DailyRun.h"

namespace bf::test {
namespace {

class MenuBoards : public EngineFixture {
 protected:
  void SetUp() override {
    engine->log().setConsole(false);
    Status s = engine->loadSceneNow("MainMenu");
    ASSERT_TRUE(s.ok()) << s.error();
    frames(2);
  }
  // Presses and lets go of a key; the path of the selected control after it.
  std::string press(std::string_view k) {
    keyDownUp(k);
    Selectable* s = engine->system<UiSystem>().selected();
    return s ? s->object().path() : "";
  }
};

TEST_F(MenuBoards, TheKeyboardReachesTheNewButtonsAndEnterUsesThem) {
  EXPECT_EQ(press("Down"), "Menu/Play");
  EXPECT_EQ(press("Right"), "Menu/Daily");
  EXPECT_EQ(press("Left"), "Menu/Play");
  EXPECT_EQ(press("Down"), "Menu/HowToPlay");
  for (int i = 0; i < 5; ++i) press("Down");
  press("Right");
  EXPECT_EQ(press("Down"), "Menu/DailyBoard");
  EXPECT_EQ(press("Up"), "Menu/Leaderboard");
  press("Down");
  EXPECT_EQ(press("Left"), "Menu/Statistics");

  press("Enter");
  EXPECT_NE(engine->findByName("StatisticsPanel"), nullptr);
}

TEST_F(MenuBoards, TheDailyButtonStartsTodaysRunInThePlayScene) {
  EXPECT_EQ(press("Down"), "Menu/Play");
  EXPECT_EQ(press("Right"), "Menu/Daily");
  press("Enter");
  frames(2);
  EXPECT_TRUE(engine->isSceneLoaded("Play"));
  EXPECT_TRUE(engine->system<DailyRun>().active());
  EXPECT_EQ(engine->system<DailyRun>().dayKey(), DailyRun::keyFor(DailyRun::utcToday()));
}

// The statistics panel lists the player's recent runs after the lifetime figures, latest first; the board
// keeps only their best.
TEST_F(MenuBoards, TheStatisticsListTheRecentRuns) {
  ServiceStore* store = engine->system<ServicesSystem>().localGameServices().store();
  ASSERT_NE(store, nullptr);
  for (int points : {19, 5, 3}) store->addRecentRun(points);
  ASSERT_EQ(callOperation(obj("Services"), "LifetimeStats", "OpenStatistics", nullptr), "");
  engine->frame();
  auto row = [&](int i, const char* cell) {
    return toUtf8(obj(fmt::format("StatisticsPanel/Window/Row{}/{}", i, cell)).getComponent<Text>()->text);
  };
  EXPECT_EQ(row(11, "Name"), "Last run");
  EXPECT_EQ(row(11, "Value"), "3 pts");
  EXPECT_EQ(row(13, "Name"), "Last run - 2");
  EXPECT_EQ(row(13, "Value"), "19 pts");
}

}  // namespace
}  // namespace bf::test
