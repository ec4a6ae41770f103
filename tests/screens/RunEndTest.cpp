// SPDX-License-Identifier: GPL-3.0-or-later
// The run-end screens on the run fixture: the menu's points, the run's numbers and the best score, the
// rewarded video's second payout, the buttons' scenes, and the glitch switches of the three panels.
#include <gmock/gmock.h>

#include <filesystem>
#include <sstream>

#include "../player/RunFixture.h"
#include "attributes/PlayerStats.h"
#include "attributes/PointsSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Event.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/ServiceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/RunEvents.h"
#include "progression/ProgressionSave.h"
#include "progression/SaveCommand.h"
#include "run/RunFigures.h"
#include "screens/DeathMenu.h"
#include "screens/RunNumbers.h"
#include "services/LifetimeStats.h"

namespace bf::test {
namespace {

class RunEnd : public RunFixture {
 protected:
  DeathMenu& menu() { return *obj("DeathCanvas").getComponent<DeathMenu>(); }
  ProgressionSave& save() { return *engine->findFirst<ProgressionSave>(true); }
  std::string label(const char* path) { return toUtf8(obj(path).getComponent<Text>()->text); }
  std::pair<std::string, std::string> shown() {
    return {label("DeathCanvas/Panel/PointsEarned"), label("DeathCanvas/Panel/TotalPointsEarned")};
  }
  // The last death of a run that earned `points`, with `bank` in the store, up to the menu.
  void endRun(int points, int bank) {
    save().UpgradePoints = bank;
    save().TotalPoints = bank;
    player().points->PointsEarnedThisRun = points;
    stats().Lives = 0;
    kill();
    waitOutDeath();
    ASSERT_TRUE(obj("DeathCanvas/Panel").activeInTree());
  }
  int bankOnDisk() {
    std::ostringstream out, err;
    EXPECT_EQ(runSaveCommand({"dump", dataDir.str() + "/Saves/prog.data"}, out, err), 0) << err.str();
    return json::parse(out.str())["fields"]["UpgradePoints"].get<int>();
  }
  bool glitching(const char* object, const char* param) {
    return obj(object).getComponent<Animator>()->BoolParameter(param);
  }
};

TEST_F(RunEnd, TheCanvasIsHiddenUntilTheLastDeath) {
  EXPECT_FALSE(obj("DeathCanvas").active());
  stats().Lives = 0;
  kill();
  step();
  frames(1);
  EXPECT_TRUE(obj("DeathCanvas/DFPanel").activeInTree());
  EXPECT_FALSE(obj("DeathCanvas/Panel").active());  // hidden when the canvas first became active
  EXPECT_TRUE(glitching("DeathCanvas", "DeathCanvas_Glitching"));
}

TEST_F(RunEnd, TheMenuShowsTheRunsPointsAndTheVideoBanksThemOnceMore) {
  endRun(120, 500);
  // The second number is twice the run's points, 2 x 120 = 240, and has nothing to do with the
  // bank of 500.
  EXPECT_EQ(shown(), std::make_pair(std::string("120"), std::string("240")));
  // Pays the 120 once more into the bank, 500 + 120 = 620, and sets the run's points to zero. The
  // labels keep 120 and 240 even so.
  menu().WatchAd();
  EXPECT_EQ(save().UpgradePoints, 620);
  EXPECT_EQ(save().TotalPoints, 620);
  EXPECT_EQ(bankOnDisk(), 620);
  EXPECT_EQ(shown(), std::make_pair(std::string("120"), std::string("240")));
  EXPECT_EQ(label("HUD/TopBar/Score"), "620");
  EXPECT_EQ(player().points->PointsEarnedThisRun, 0);

  // A second press pays nothing more but still saves.
  save().UpgradePoints = 630;  // as if something else had changed the bank since
  // The run's points are zero by now, so this press adds nothing and the labels drop to 0. It
  // still saves, which is how the 630 reaches the disk.
  menu().WatchAd();
  EXPECT_EQ(save().UpgradePoints, 630);
  EXPECT_EQ(bankOnDisk(), 630);
  EXPECT_EQ(shown(), std::make_pair(std::string("0"), std::string("0")));
}

// The payout does not wait for the ad: ready or not, it is banked and saved at the press.
TEST_F(RunEnd, TheVideoPaysWhetherAnAdIsReadyOrNot) {
  for (bool ready : {false, true}) {
    SCOPED_TRACE(ready);
    // Starts afresh for each case, so both begin with 10 in the bank and 30 earned, and both must
    // end at 40.
    SetUp();
    ads().scriptReady("rewardedVideo", ready);
    endRun(30, 10);
    menu().WatchAd();
    EXPECT_EQ(save().UpgradePoints, 40);
    EXPECT_EQ(bankOnDisk(), 40);
    const std::string* showing = ads().showing();
    // showing() gives a null pointer when no ad is up, so it is tested before being dereferenced.
    EXPECT_EQ(showing != nullptr && *showing == "rewardedVideo", ready);
  }
}

TEST_F(RunEnd, TheMenusButtonsWalkThroughTheOfferAndTheThanks) {
  endRun(25, 0);
  runScenario(R"([{"click": "DeathCanvas/Panel/WatchAd"}])");
  EXPECT_TRUE(obj("DeathCanvas/AdPanel").active());
  EXPECT_TRUE(glitching("DeathCanvas/AdPanel", "AdPanel_Glitching"));
  runScenario(R"([{"click": "DeathCanvas/AdPanel/Watch"}])");
  EXPECT_FALSE(obj("DeathCanvas/AdPanel").active());
  EXPECT_FALSE(glitching("DeathCanvas/AdPanel", "AdPanel_Glitching"));
  EXPECT_FALSE(obj("DeathCanvas/Panel/WatchAd").active());  // nothing left to double
  EXPECT_FALSE(obj("DeathCanvas/Panel/DoubleTag").active()) << "no \"WITH A VIDEO\" once it is banked";
  EXPECT_FALSE(obj("DeathCanvas/Panel/TotalPointsEarned").active());
  EXPECT_TRUE(obj("DeathCanvas/AdThankPanel").active());
  EXPECT_TRUE(glitching("DeathCanvas/AdThankPanel", "Thanks_Glitching"));
  EXPECT_EQ(save().UpgradePoints, 25);
  runScenario(R"([{"click": "DeathCanvas/AdThankPanel/Ok"}])");
  EXPECT_FALSE(obj("DeathCanvas/AdThankPanel").active());
  EXPECT_FALSE(glitching("DeathCanvas/AdThankPanel", "Thanks_Glitching"));
}

TEST_F(RunEnd, TheGlitchSwitchesSetTheirPanelsParameters) {
  endRun(0, 0);
  // The switches are called directly here instead of through the buttons that open these panels,
  // so both are made active by hand.
  obj("DeathCanvas/AdPanel").setActive(true);
  obj("DeathCanvas/AdThankPanel").setActive(true);
  // The rows run in order on one scene. The canvas is already glitching once it becomes active, so
  // its Off row comes before its On row to make both changes visible.
  struct Case {
    const char* op;
    const char* object;
    const char* param;
    bool value;
  } cases[] = {
      {"OffStartGlitches", "DeathCanvas", "DeathCanvas_Glitching", false},
      {"StartMainGlitches", "DeathCanvas", "DeathCanvas_Glitching", true},
      {"StartAdGlitches", "DeathCanvas/AdPanel", "AdPanel_Glitching", true},
      {"OffSADGlitches", "DeathCanvas/AdPanel", "AdPanel_Glitching", false},
      {"StartThanksGlitches", "DeathCanvas/AdThankPanel", "Thanks_Glitching", true},
      {"OffThanksGlitches", "DeathCanvas/AdThankPanel", "Thanks_Glitching", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // An empty string means that the operation was found and ran. Anything else is the error text,
    // shown by the failed assertion.
    ASSERT_EQ(callOperation(obj("DeathCanvas"), "DeathMenu", c.op, nullptr), "");
    EXPECT_EQ(glitching(c.object, c.param), c.value);
  }
  EXPECT_EQ(menu().AdPanelAnim.get(), obj("DeathCanvas/AdPanel").getComponent<Animator>());
  EXPECT_EQ(menu().ThanksPanel.get(), obj("DeathCanvas/AdThankPanel").getComponent<Animator>());
}

TEST_F(RunEnd, RetryAndMainMenuLoadTheirBuildIndicesFromAnyScene) {
  endRun(0, 0);
  menu().Retry();
  frames(2);
  ASSERT_NE(engine->activeScene(), nullptr);
  // The index is checked against the menu's constant and the name against the build list, so
  // reordering that list without changing the constant fails here.
  EXPECT_EQ(engine->activeScene()->buildIndex, DeathMenu::kPlayScene);
  EXPECT_EQ(engine->activeScene()->name, engine->buildList().at(DeathMenu::kPlayScene));
  // Starting in the cinematic state shows that Retry gives a new run and not the old one with its
  // dead player.
  EXPECT_EQ(engine->findFirst<Player>(true)->curState, "PlayerCinematic_State");

  // From the play scene itself.
  const bool menuExists = std::filesystem::exists(engine->assetsDir() + "/scenes/MainMenu.json");
  // Retry replaced the scene, so the menu is looked up again. Its canvas is hidden at the start of
  // a run, yet the call has to work from there too.
  engine->findFirst<DeathMenu>(true)->LoadMainMenu();
  frames(2);
  if (menuExists) {
    EXPECT_EQ(engine->activeScene()->buildIndex, DeathMenu::kMainMenuScene);
  } else {
    // Until the main menu scene exists its load fails with an error line and the play scene stays.
    EXPECT_EQ(engine->activeScene()->buildIndex, DeathMenu::kPlayScene);
    bool failed = false;
    // The error must mention MainMenu, so an unrelated error in the log does not count as the
    // failed load.
    for (const auto& l : engine->log().captured())
      failed |= l.level == LogLevel::Error && l.text.find("MainMenu") != std::string::npos;
    EXPECT_TRUE(failed);
  }
}

TEST_F(RunEnd, QuitAsksTheApplicationToQuit) {
  endRun(0, 0);
  runScenario(R"([{"click": "DeathCanvas/Panel/Quit"}])");
  EXPECT_TRUE(engine->app().quitRequested());
}

// The numbers are the run's own counts, over all its lives: what each life's tally held at its death, the
// breakables the player broke, the checkpoints its events passed.
TEST_F(RunEnd, TheMenuShowsTheNumbersOfTheWholeRun) {
  stats().Lives = 1;
  launch();
  run(1.5f);
  player().runEvents().checkpointPassed.emit(player(), 1);
  player().BrokenObjects = 2;
  const LifeTally first = player().tally;
  ASSERT_GT(first.distance, 1.0);
  kill();
  waitOutDeath();
  ASSERT_EQ(player().curState, "PlayerIdle_State");

  launch();
  run(1);
  player().runEvents().checkpointPassed.emit(player(), 2);
  player().runEvents().checkpointPassed.emit(player(), 3);
  player().BrokenObjects = 3;
  const LifeTally second = player().tally;
  player().points->PointsEarnedThisRun = 7;
  kill();
  waitOutDeath();
  ASSERT_TRUE(obj("DeathCanvas/Panel").activeInTree());

  EXPECT_EQ(label("DeathCanvas/Panel/RunNumbers/Distance"),
            std::to_string(std::llround(first.distance + second.distance)) + " m");
  EXPECT_EQ(label("DeathCanvas/Panel/RunNumbers/Time"), RunNumbers::clock(first.seconds + second.seconds));
  EXPECT_EQ(label("DeathCanvas/Panel/RunNumbers/Breakables"), "3");
  EXPECT_EQ(label("DeathCanvas/Panel/RunNumbers/Checkpoints"), "3");
  // No run kept before this one: its points are the best, and a new one.
  EXPECT_EQ(label("DeathCanvas/Panel/RunNumbers/Best"), "7");
  EXPECT_TRUE(obj("DeathCanvas/Panel/RunNumbers/NewBest").active());
}

TEST_F(RunEnd, ANewBestIsMarkedOnlyWhenTheRunBeatsTheOneBefore) {
  struct Case {
    int points;
    int64_t bestBefore;
    const char* best;
    bool marked;
  } cases[] = {
      {120, 80, "120", true},
      {80, 80, "80", false},  // a tie is no new best
      {50, 80, "80", false},
      {0, 0, "0", false},  // a run of no points sets nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    SetUp();
    engine->system<RunBest>().before = c.bestBefore;
    endRun(c.points, 0);
    EXPECT_EQ(label("DeathCanvas/Panel/RunNumbers/Best"), c.best);
    EXPECT_EQ(obj("DeathCanvas/Panel/RunNumbers/NewBest").active(), c.marked);
  }
}

// The best to beat is the statistics' best run as the run starts: the run's own end, which raises it, does
// not count against itself.
TEST_F(RunEnd, TheBestBeforeIsReadAsTheRunStarts) {
  ServiceStore* store = engine->system<ServicesSystem>().localGameServices().store();
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->changeStats({{LifetimeStats::kBestRun, 90, true}}));
  loadFixture("screens/run.json");
  EXPECT_EQ(engine->system<RunBest>().before, 90);
  endRun(95, 0);
  EXPECT_EQ(store->stats()[LifetimeStats::kBestRun], 95);
  EXPECT_EQ(label("DeathCanvas/Panel/RunNumbers/Best"), "95");
  EXPECT_TRUE(obj("DeathCanvas/Panel/RunNumbers/NewBest").active());
}

TEST(RunNumbersClock, MinutesAndSecondsThenHours) {
  struct Case {
    double seconds;
    const char* shown;
  } cases[] = {{0, "0:00"}, {7.9, "0:07"}, {65, "1:05"}, {3599.5, "59:59"}, {3600, "1:00:00"}, {-3, "0:00"}};
  for (const Case& c : cases) EXPECT_EQ(RunNumbers::clock(c.seconds), c.shown) << c.seconds;
}

}  // namespace
}  // namespace bf::test
