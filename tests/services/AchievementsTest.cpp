// SPDX-License-Identifier: GPL-3.0-or-later
// The achievement events and the leaderboard as reports to the social service, made through the operations a
// scene binds, and the panels the menu's buttons open.
#include <gmock/gmock.h>

#include <climits>
#include <set>

#include "GameServicesFixture.h"
#include "platform/core/Event.h"
#include "platform/services/ServiceDefinitions.h"
#include "platform/ui/Button.h"
#include "services/GameServiceIds.h"

namespace bf::test {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Calls the achievement and leaderboard operations on the loaded menu scene and compares the
// reports that reach the social service, and the steps and scores that the local client's store
// then holds. SetUp empties the list of reports after loading, so a test sees only those it causes
// itself. The operations are called by type and name on the object "Services", as a scene binding
// does. A separate test without a scene checks the identifiers in the code against the definitions
// in the assets directory.
class AchievementsTest : public GameServicesFixture {
 protected:
  void SetUp() override {
    GameServicesFixture::SetUp();
    loadFixture("services/menu.json");
    social().takeReports();
  }
  void call(const char* type, const char* op, const json& arg = nullptr) {
    std::string err = callOperation(obj("Services"), type, op, arg);
    ASSERT_EQ(err, "") << op;
  }
};

// Each operation with the reports it makes, in order ("kind id value").
TEST_F(AchievementsTest, EveryOperationMakesItsReports) {
  using G = GameServiceIds;
  auto inc = [](const char* id, int n) { return std::string("increment ") + id + " " + std::to_string(n); };
  // An unlock is expected as a progress report of 100.0, not as an increment.
  auto unlock = [](const char* id) { return std::string("progress ") + id + " 100.0"; };
  // A count of 0 is still reported, one increment per achievement, while CheckPointsInOneRun
  // reports only above 10: 10 gives nothing and 11 unlocks. Operations that need no number get
  // nullptr.
  struct Case {
    const char* op;
    json arg;
    std::vector<std::string> reports;
  } cases[] = {
      {"UpdatePoints",
       0,
       {inc(G::achievement_hello_world, 0), inc(G::achievement_stack_overflow, 0),
        inc(G::achievement_err_404, 0), inc(G::achievement_hack_the_planet, 0)}},
      {"UpdatePoints",
       37,
       {inc(G::achievement_hello_world, 37), inc(G::achievement_stack_overflow, 37),
        inc(G::achievement_err_404, 37), inc(G::achievement_hack_the_planet, 37)}},
      {"UpdateBreakables",
       0,
       {inc(G::achievement_script_kiddie, 0), inc(G::achievement_debuglogerror, 0),
        inc(G::achievement_whats_a_firewall, 0)}},
      {"UpdateHelloWorld", 2, {inc(G::achievement_hello_world, 2)}},
      {"UpdateStackOverflow", 2, {inc(G::achievement_stack_overflow, 2)}},
      {"UpdateEr404", 2, {inc(G::achievement_err_404, 2)}},
      {"UpdateHackThePlanet", 2, {inc(G::achievement_hack_the_planet, 2)}},
      {"UpdateScriptKiddie", 3, {inc(G::achievement_script_kiddie, 3)}},
      {"UpdateDebugLogError", 3, {inc(G::achievement_debuglogerror, 3)}},
      {"UpdateFirewall", 3, {inc(G::achievement_whats_a_firewall, 3)}},
      {"CheckPointsInOneRun", 10, {}},
      {"CheckPointsInOneRun", 11, {unlock(G::achievement_cracking_the_code)}},
      {"UnlockBrandYourself", nullptr, {unlock(G::achievement_brand_yourself)}},
      {"UnlockLearnTheTruth", nullptr, {unlock(G::achievement_learn_the_truth)}},
      {"UnlockLeaveNoTrace", nullptr, {unlock(G::achievement_leave_no_trace)}},
      {"UnlockTellTheWorld", nullptr, {unlock(G::achievement_tell_the_world)}},
      {"UnlockCrackingTheCode", nullptr, {unlock(G::achievement_cracking_the_code)}},
      {"UnlockSystemFighter", nullptr, {unlock(G::achievement_system_fighter)}},
      {"UnlockMasterClass", nullptr, {unlock(G::achievement_master_class)}},
      {"UnlockGod", nullptr, {unlock(G::achievement_password_god)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + c.arg.dump());
    call("Achievements", c.op, c.arg);
    // The rows share one scene, and an empty list must match after rows that did report, so
    // reportLines has to hand over only what is new.
    EXPECT_THAT(reportLines(), ElementsAreArray(c.reports));
  }
}

TEST_F(AchievementsTest, UpdateScorePostsTheWholeIntAsA64BitScore) {
  // The largest int must arrive unchanged in the 64-bit score, and 0 is posted like any other
  // score. The expected lines spell out the leaderboard's identifier, so changing the constant
  // fails here.
  call("Leaderboards", "UpdateScore", INT_MAX);
  call("Leaderboards", "UpdateScore", 0);
  EXPECT_THAT(reportLines(),
              ElementsAre("score bf_lb_total_points 2147483647", "score bf_lb_total_points 0"));
  EXPECT_EQ(games().store()->topScores(GameServiceIds::leaderboard_leaderboard, 5),
            (std::vector<int64_t>{INT_MAX, 0}));
}

// Two deaths of one run: 5 surfaces broken, then 3 more. The breakable achievements get the run's whole count
// each time, the point achievements only the points of each life.
TEST_F(AchievementsTest, ReportsOfTwoDeathsAccumulateAtTheClient) {
  call("Achievements", "UpdatePoints", 40);
  call("Achievements", "UpdateBreakables", 5);
  call("Achievements", "UpdatePoints", 25);
  call("Achievements", "UpdateBreakables", 8);
  ServiceStore& store = *games().store();
  // Points are given per life and the client adds them: 40 + 25 = 65.
  EXPECT_EQ(store.steps(GameServiceIds::achievement_hello_world), 65);
  // The breakable counts are added the same way, 5 + 8 = 13, but this achievement stops at 10
  // steps.
  EXPECT_EQ(store.steps(GameServiceIds::achievement_script_kiddie), 10);  // complete at 10
  EXPECT_EQ(store.steps(GameServiceIds::achievement_debuglogerror), 13);
  EXPECT_EQ(store.steps(GameServiceIds::achievement_whats_a_firewall), 13);
}

TEST_F(AchievementsTest, TheMenuButtonsOpenTheClientsPanels) {
  obj("Menu/AchievementsButton").getComponent<Button>()->click();
  EXPECT_NE(engine->findByName("AchievementsPanel"), nullptr);
  obj("AchievementsPanel/Window/Close").getComponent<Button>()->click();
  obj("Menu/LeaderboardButton").getComponent<Button>()->click();
  // The closed panel is looked for only after a frame, while an opened one is found right after
  // its click.
  engine->frame();
  EXPECT_EQ(engine->findByName("AchievementsPanel"), nullptr);
  EXPECT_NE(engine->findByName("LeaderboardPanel"), nullptr);
}

// Every identifier is distinct and known to the local client, which has no achievement the game cannot
// report.
TEST(GameServiceIdsTest, EveryIdentifierIsKnownToTheLocalClient) {
  using G = GameServiceIds;
  // Written out by hand: a new identifier has to be added here, or the size comparison below fails
  // once the definitions have it.
  std::vector<std::string> achievements = {
      G::achievement_hello_world,      G::achievement_stack_overflow, G::achievement_err_404,
      G::achievement_hack_the_planet,  G::achievement_script_kiddie,  G::achievement_debuglogerror,
      G::achievement_whats_a_firewall, G::achievement_brand_yourself, G::achievement_learn_the_truth,
      G::achievement_leave_no_trace,   G::achievement_tell_the_world, G::achievement_cracking_the_code,
      G::achievement_system_fighter,   G::achievement_master_class,   G::achievement_password_god};
  auto defs = loadServiceDefinitions(std::string(BITFALL_ASSETS_DIR) + "/services/game_services.json");
  // Stops the test before defs is dereferenced below, as a failed load has no value to read.
  ASSERT_TRUE(defs.ok()) << defs.error();
  std::set<std::string> distinct(achievements.begin(), achievements.end());
  distinct.insert(G::leaderboard_leaderboard);
  // 15 achievements and 1 leaderboard; two equal identifiers would collapse into one entry and
  // make the set smaller.
  EXPECT_EQ(distinct.size(), 16u);
  for (const auto& id : achievements) EXPECT_NE(defs->achievement(id), nullptr) << id;
  // As the identifiers are distinct and each must be found, equal sizes leave no room for a
  // definition that the list above does not name.
  EXPECT_EQ(defs->achievements.size(), achievements.size());
  EXPECT_NE(defs->leaderboard(G::leaderboard_leaderboard), nullptr);
}

}  // namespace bf::test
