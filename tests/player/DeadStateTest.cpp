// SPDX-License-Identifier: GPL-3.0-or-later
// The Dead state on the run fixture: the freeze, the reports and the save on entry, the death sound and
// pieces, the respawn after three seconds while a life is left, and the end of the run when none is.
#include <gmock/gmock.h>

#include <glm/geometric.hpp>
#include <sstream>

#include "RunFixture.h"
#include "attributes/AnimManager.h"
#include "attributes/PlayerStats.h"
#include "attributes/PointsSystem.h"
#include "course/Checkpoint.h"
#include "course/CheckpointManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/ServiceStore.h"
#include "player/Glitch.h"
#include "progression/ProgressionSave.h"
#include "progression/SaveCommand.h"
#include "run/DailyRun.h"
#include "screens/DeathMenu.h"
#include "screens/HUD.h"
#include "services/GameServiceIds.h"
#include "services/LifetimeStats.h"

namespace bf::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using G = GameServiceIds;

// The report line for an unlocked achievement, in the exact text that reportLines() is compared
// with, so a change of format has to be made here as well.
std::string unlock(const char* id) {
  return std::string("progress ") + id + " 100.0";
}
std::string inc(const char* id, int n) {
  return std::string("increment ") + id + " " + std::to_string(n);
}

class DeadState : public RunFixture {
 protected:
  ProgressionSave& save() { return *player().save; }
  // The progression file as `bitfall save dump` prints it.
  json dumpProgression() {
    std::ostringstream out, err;
    int code = runSaveCommand({"dump", dataDir.str() + "/Saves/prog.data"}, out, err);
    EXPECT_EQ(code, 0) << err.str();
    return code == 0 ? json::parse(out.str())["fields"] : json();
  }
  // Plain pointers to the pieces that AnimMan holds, in its order; the objects stay owned
  // elsewhere.
  std::vector<Object*> spherePieces() {
    std::vector<Object*> out;
    for (auto& p : player().AnimMan->SphereDeathObjs) out.push_back(p.get());
    return out;
  }
};

TEST_F(DeadState, ADeathWithOneLifeRespawnsInIdleWithTheRunStartAttributes) {
  launch();
  PlayerStats& s = stats();
  s.Lives = 1;
  const int bounces = s.CacheBounciness, glitches = s.CacheGlitches;
  const float speed = s.CacheSpeed, maxSpeed = player().MaxSpeed + 4;
  player().MaxSpeed = maxSpeed;
  s.Shields = 2;
  s.ScoreMult = 1.5f;
  s.Bounciness = 0;
  s.Glitches = 0;
  s.Speed = speed + 7;
  const float bounciness = player().collider()->bounciness;
  run(0.5f);
  kill();
  EXPECT_TRUE(player().isInvulnerable);
  EXPECT_TRUE(body().isKinematic);
  EXPECT_EQ(player().collider()->bounciness, 0);

  // Just short of the wait, still dead.
  for (int i = 0; i < 149; ++i) step();
  EXPECT_EQ(player().curState, "PlayerDead_State");
  waitOutDeath();
  EXPECT_EQ(player().curState, "PlayerIdle_State");
  EXPECT_EQ(s.Lives, 0);
  EXPECT_EQ(s.Shields, 0);
  EXPECT_EQ(s.ScoreMult, 0);
  EXPECT_EQ(s.Bounciness, bounces);
  EXPECT_EQ(s.Glitches, glitches);
  EXPECT_EQ(s.Speed, speed);
  EXPECT_EQ(player().MaxSpeed, maxSpeed);  // the checkpoints' speed-ups are kept
  EXPECT_FALSE(player().isInvulnerable);
  EXPECT_FALSE(body().isKinematic);
  EXPECT_EQ(player().collider()->bounciness, bounciness);
  const Vec3 start = player().StartingPoint;
  EXPECT_EQ(player().object().position(), Vec3(start.x, start.y, 0));
  EXPECT_EQ(player().points->StartingY, player().object().position().y);
  EXPECT_TRUE(hud().launchButton->object().active());
  EXPECT_TRUE(logged("exiting dead state"));
  EXPECT_FALSE(obj("DeathCanvas").active());  // a respawn shows no run-end screen

  // The next death ends the run.
  launch();
  kill();
  waitOutDeath();
  EXPECT_TRUE(logged("You Lose!"));
  EXPECT_FALSE(player().object().active());
  EXPECT_EQ(player().curState, "PlayerDead_State");
}

// The respawn point by checkpoint number: the checkpoint passed last, or the starting point when there is
// none.
TEST(RespawnPoint, IsTheLastCheckpointOrTheStartingPoint) {
  const std::vector<std::optional<Vec3>> locs = {Vec3(1, -40, 2), std::nullopt, Vec3(0, -150, 5)};
  const Vec3 start{0, 27, 3};
  struct Case {
    int checkPoint;
    Vec3 expected;
  } cases[] = {{0, {0, 27, 0}},   {1, {1, -40, 0}}, {2, {0, 27, 0}},  // the second one's section is unloaded
               {3, {0, -150, 0}}, {4, {0, 27, 0}},  {-1, {0, 27, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checkPoint);
    EXPECT_EQ(PlayerDead_State::respawnPoint(c.checkPoint, locs, start), c.expected);
  }
  EXPECT_EQ(PlayerDead_State::respawnPoint(1, {}, start), Vec3(0, 27, 0));
}

TEST_F(DeadState, TheRespawnIsAtTheLastCheckpointOfTheCourse) {
  Object& checkpoints = engine->createObject("Checkpoints");
  checkpoints.addComponent<CheckpointManager>();
  // Places checkpoint 1 at (1, -50, 3) and checkpoint 2 at (2, -100, 3). The x values differ so
  // that the final position tells which one was chosen.
  for (int i : {1, 2}) {
    Object& cp = engine->createObject("CP" + std::to_string(i));
    cp.setPosition({float(i), -50.0f * float(i), 3});
    cp.addComponent<Checkpoint>().checkpointIndex = i;
  }
  // A frame runs before the player is expected to hold the manager. The assertion stops the test
  // here if it does not, rather than letting the respawn fail later for an unclear reason.
  frames(1);
  ASSERT_EQ(player().checkpointManager.get(), checkpoints.getComponent<CheckpointManager>());
  stats().Lives = 1;
  // Set by hand, so the player need not fall through the checkpoints first.
  player().CheckPoint = 2;
  launch();
  kill();
  waitOutDeath();
  ASSERT_EQ(player().curState, "PlayerIdle_State");
  EXPECT_EQ(player().object().position(), Vec3(2, -100, 0));
}

TEST_F(DeadState, TheLastDeathShowsTheRunEndScreensAndTheGameOverMusic) {
  stats().Lives = 0;
  launch();
  kill();
  Animator& df = *obj("DeathCanvas/DFPanel").getComponent<Animator>();
  // The death panel's opening is asked for on every step of the wait: the first starts its animation, and
  // each later one sets the trigger again.
  step();
  EXPECT_EQ(df.currentStateName(), "Crash");
  for (int i = 0; i < 140; ++i) {
    df.ClearTrigger("Start");
    step();
    ASSERT_TRUE(obj("DeathCanvas").active()) << i;
    ASSERT_TRUE(obj("DeathCanvas/DFPanel").active()) << i;
    ASSERT_TRUE(df.parameterValues().values["Start"].get<bool>()) << i;
  }
  EXPECT_FALSE(obj("DeathCanvas/Panel").active());
  EXPECT_FALSE(logged("You Lose!"));
  sounds();
  waitOutDeath();
  EXPECT_TRUE(logged("You Lose!"));
  EXPECT_TRUE(obj("DeathCanvas/Panel").active());
  EXPECT_FALSE(obj("DeathCanvas/DFPanel").active());
  EXPECT_FALSE(player().object().active());
  bool gameOver = false;
  for (auto& e : sounds()) gameOver |= e.source == "GameManagers/MusicManager" && e.clip == music(5);
  EXPECT_TRUE(gameOver);
}

// The plain video at the end of a run, only with internet access.
TEST_F(DeadState, TheRunEndVideoNeedsTheInternet) {
  for (bool online : {false, true}) {
    SCOPED_TRACE(online);
    SetUp();
    engine->app().overrideInternetAccess(online ? InternetAccess::MobileNetwork : InternetAccess::None);
    ads().scriptReady("video", true);
    stats().Lives = 0;
    kill();
    waitOutDeath();
    const std::string* showing = ads().showing();
    EXPECT_EQ(showing != nullptr && *showing == "video", online);
    EXPECT_TRUE(obj("DeathCanvas/Panel").active());
  }
}

TEST_F(DeadState, EntryReportsTheDeathAndPlaysADeathSound) {
  struct Case {
    int checkPoint;
    bool looped;
    int pointsThisRun;
    std::vector<std::string> unlocks;  // between the points and the breakables
  } cases[] = {
      {3, false, 10, {}},
      {4, false, 10, {unlock(G::achievement_learn_the_truth)}},
      {7, false, 0, {unlock(G::achievement_learn_the_truth), unlock(G::achievement_leave_no_trace)}},
      {0,
       true,
       0,
       {unlock(G::achievement_learn_the_truth), unlock(G::achievement_leave_no_trace),
        unlock(G::achievement_tell_the_world)}},
      {0, false, 11, {unlock(G::achievement_cracking_the_code)}},
  };
  int sound = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checkPoint);
    SetUp();
    player().CheckPoint = c.checkPoint;
    player().hasLooped = c.looped;
    player().BrokenObjects = 2;
    player().points->PointsEarnedThisRun = c.pointsThisRun;
    player().points->PointsEarnedBeforeDeath = 6;
    save().TotalPoints = 321;
    effects();
    engine->cosmeticRandom().force(sound);
    kill();
    std::vector<std::string> expected = {
        inc(G::achievement_hello_world, 6), inc(G::achievement_stack_overflow, 6),
        inc(G::achievement_err_404, 6), inc(G::achievement_hack_the_planet, 6)};
    expected.insert(expected.end(), c.unlocks.begin(), c.unlocks.end());
    for (const char* id :
         {G::achievement_script_kiddie, G::achievement_debuglogerror, G::achievement_whats_a_firewall})
      expected.push_back(inc(id, 2));
    expected.push_back(std::string("score ") + G::leaderboard_leaderboard + " 321");
    EXPECT_EQ(reportLines(), expected);
    EXPECT_EQ(player().points->PointsEarnedBeforeDeath, 0);
    EXPECT_THAT(effects(), ElementsAre(effect(sound)));
    EXPECT_TRUE(logged("entering dead state"));
    sound = sound == 12 ? 10 : sound + 1;
  }
}

TEST_F(DeadState, EachDeathReportsItsOwnPointsAndTheRunsBreakablesAndSavesTheBank) {
  stats().Lives = 1;
  save().UpgradePoints = 40;
  player().BrokenObjects = 5;
  player().points->PointsEarnedBeforeDeath = 9;
  kill();
  auto first = reportLines();
  EXPECT_THAT(first, Contains(inc(G::achievement_hello_world, 9)));
  EXPECT_THAT(first, Contains(inc(G::achievement_script_kiddie, 5)));
  // Entry to the state has already written the bank, both to the file and to the save's data in
  // memory; the test does not wait for the respawn.
  EXPECT_EQ(dumpProgression()["UpgradePoints"], 40);
  ASSERT_TRUE(save().data.has_value());
  EXPECT_EQ(save().data->UpgradePoints, 40);

  waitOutDeath();
  ASSERT_EQ(player().curState, "PlayerIdle_State");
  player().BrokenObjects += 3;
  player().points->PointsEarnedBeforeDeath = 4;
  save().UpgradePoints = 44;
  // Drops what was reported since the first death, so that the second list holds the second death
  // alone.
  reportLines();
  kill();
  auto second = reportLines();
  EXPECT_THAT(second, Contains(inc(G::achievement_hello_world, 4)));
  EXPECT_THAT(second, Not(Contains(inc(G::achievement_hello_world, 9))));
  // Broken objects are not reset by a death: 5 + 3 = 8 are reported. Points are, so the line above
  // expects 4 and not 13.
  EXPECT_THAT(second, Contains(inc(G::achievement_script_kiddie, 8)));
  EXPECT_EQ(dumpProgression()["UpgradePoints"], 44);
}

// A run of two lives: each death adds what its life did (the descent, the time, the points, the breakables,
// the glitch used, the checkpoints and the loop), and the end of the run counts the run and its points as
// the best run.
TEST_F(DeadState, ARunOfTwoDeathsAddsWhatItDidToTheLifetimeStatistics) {
  using S = LifetimeStats;
  stats().Lives = 1;
  launch();
  run(1);
  useGlitch(player());
  run(0.5f);
  player().BrokenObjects = 3;
  player().tally.checkpoints = 2;
  player().points->PointsEarnedBeforeDeath = 9;
  player().points->PointsEarnedThisRun = 9;
  const LifeTally first = player().tally;
  ASSERT_GT(first.distance, 1.0);
  ASSERT_GT(first.seconds, 1.0);
  kill();
  waitOutDeath();
  ASSERT_EQ(player().curState, "PlayerIdle_State");

  launch();
  run(1);
  player().BrokenObjects = 5;
  player().tally.checkpoints = 1;
  player().tally.loops = 1;
  player().points->PointsEarnedBeforeDeath = 4;
  player().points->PointsEarnedThisRun = 13;
  const LifeTally second = player().tally;
  EXPECT_EQ(second.glitches, 0);  // the tally started again at the death
  kill();
  waitOutDeath();
  ASSERT_TRUE(logged("You Lose!"));

  ServiceStore* store = engine->system<ServicesSystem>().localGameServices().store();
  ASSERT_NE(store, nullptr);
  std::map<std::string, int64_t> want{
      {S::kRuns, 1},
      {S::kDeaths, 2},
      {S::kDistance, std::llround(first.distance) + std::llround(second.distance)},
      {S::kPoints, 13},
      {S::kBreakables, 5},
      {S::kGlitches, 1},
      {S::kCheckpoints, 3},
      {S::kLoops, 1},
      {S::kBestRun, 13},
      {S::kSeconds, std::llround(first.seconds) + std::llround(second.seconds)}};
  // The deepest point is the display's to keep (HUDPanelsTest); here only that the run reached one.
  std::map<std::string, int64_t> got = store->stats();
  EXPECT_GT(got[S::kBestDepth], 0);
  got.erase(S::kBestDepth);
  EXPECT_EQ(got, want);
}

// A daily run's end puts its points on the day's board, where only the day's best stays; a plain run's end
// puts nothing there.
TEST_F(DeadState, TheEndOfADailyRunPostsItsPointsOnTheDaysBoard) {
  using namespace std::chrono;
  // With no lives the death ends the run at once. The player is switched on again first, because
  // the end of the run before left it inactive.
  auto endRun = [&](int points) {
    stats().Lives = 0;
    player().object().setActive(true);
    player().points->PointsEarnedThisRun = points;
    kill();
    waitOutDeath();
  };
  // Played before the daily run starts. Its 50 points would beat the later 13, so they would show
  // if a plain run were posted.
  endRun(50);
  ServiceStore* store = engine->system<ServicesSystem>().localGameServices().store();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->dailyScores(10).empty());

  DailyRun& daily = engine->system<DailyRun>();
  // A fixed day in place of the clock's, so the board's key is known whenever the test runs.
  daily.setToday([] { return year_month_day(year(2026), December, day(25)); });
  daily.start();
  endRun(13);
  // Lower than the 13 already posted, so it must neither replace that score nor add a second entry
  // for the day.
  endRun(9);
  EXPECT_EQ(store->dailyScores(10), (std::vector<std::pair<std::string, int64_t>>{{"2026-12-25", 13}}));
}

TEST_F(DeadState, TheDeathPiecesFallApartAndComeBackAtTheRespawn) {
  stats().Lives = 1;
  launch();
  run(0.3f);
  const Vec3 at = player().object().position();
  kill();
  for (Object* p : spherePieces()) EXPECT_FALSE(p->getComponent<Collider>()->isTrigger);
  run(1.0f);
  ASSERT_TRUE(obj("Player/SphereDeath").activeInTree());
  EXPECT_FALSE(obj("Player/Sphere").active());
  float spread = 0;
  auto pieces = spherePieces();
  for (Object* p : pieces) {
    EXPECT_LT(p->position().y, at.y - 0.5f) << p->name();
    spread = std::max(spread, glm::length(p->position() - pieces[0]->position()));
  }
  EXPECT_GT(spread, 0.3f);
  waitOutDeath();
  frames(2);
  ASSERT_EQ(player().curState, "PlayerIdle_State");
  EXPECT_FALSE(obj("Player/SphereDeath").active());
  EXPECT_TRUE(obj("Player/Sphere").active());
  for (Object* p : spherePieces()) {
    EXPECT_TRUE(p->getComponent<Collider>()->isTrigger);
    EXPECT_LT(glm::length(p->localPosition()), 0.05f) << p->name();
  }
}

}  // namespace
}  // namespace bf::test
