// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded game-services client: sign-in, achievement steps kept across runs, scores, and its panels
// drawn over the running game.
#include <gmock/gmock.h>

#include "ServicesFixture.h"
#include "platform/services/ServicePanels.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace bf::test {

using ::testing::ElementsAre;

namespace {

const char* kHello = "bf_ach_hello_world";      // 100 steps
const char* kTruth = "bf_ach_learn_the_truth";  // a plain achievement: 1 step
const char* kBoard = "bf_lb_total_points";

// The object must have a Text component; the pointer is used unchecked.
std::string textOf(Object& o) {
  return toUtf8(o.getComponent<Text>()->text);
}

}  // namespace

// Tests start with a client that is not initialized and call setUpClient themselves, so that they
// can also try calls made before it.
class LocalGameServicesTest : public ServicesFixture {
 protected:
  // The client as the game sets it up.
  void setUpClient() {
    // Initializing gives the client its store, which is null until then. Activating is what lets
    // the social service forward to it, so reports sent through that service before this point do
    // not arrive.
    games().initialize(GameServicesConfig{});
    games().setDebugLogging(true);
    games().activate();
  }
  // One entry for each answer, so a callback that came twice would show up as a second element.
  std::vector<bool> outcomes;
  void signIn() {
    games().authenticate([this](bool ok) { outcomes.push_back(ok); });
  }
};

// The outcome arrives at the start of the next frame, never inside the call.
TEST_F(LocalGameServicesTest, SignInSucceedsUnlessOfflineOrScripted) {
  struct Case {
    const char* what;
    bool offline;
    // Without a value the connection decides. A value overrides it both ways: false fails while
    // online, true succeeds while offline.
    std::optional<bool> scripted;
    bool expected;
  } cases[] = {
      {"online", false, std::nullopt, true},
      {"offline", true, std::nullopt, false},
      {"scripted to fail", false, false, false},
      {"scripted to succeed offline", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case signed out; the success of the first case would otherwise still stand in
    // the ones that expect a failure. The offline switch and the script are set after it, on the
    // restarted engine.
    restart();
    outcomes.clear();
    engine->app().setOffline(c.offline);
    games().scriptSignIn(c.scripted);
    setUpClient();
    signIn();
    EXPECT_TRUE(outcomes.empty());
    engine->frame();
    EXPECT_THAT(outcomes, ElementsAre(c.expected));
    EXPECT_EQ(games().signedIn(), c.expected);
  }
}

TEST_F(LocalGameServicesTest, UseBeforeInitializeIsRefusedWithAWarning) {
  signIn();
  games().incrementAchievement(kHello, 5);
  games().showAchievementsPanel();
  engine->frame();
  // A refused sign-in still answers its callback, with false, so the caller is not left waiting.
  EXPECT_THAT(outcomes, ElementsAre(false));
  EXPECT_TRUE(loggedAt(LogLevel::Warning, "sign-in before the game-services client was initialized"));
  EXPECT_TRUE(loggedAt(LogLevel::Warning,
                       "an achievement increment before the game-services client was initialized"));
  EXPECT_EQ(engine->findByName("AchievementsPanel"), nullptr);
  EXPECT_EQ(games().store(), nullptr);
}

TEST_F(LocalGameServicesTest, IncrementsAccumulateInTheDatabaseAcrossRestartsOfTheClient) {
  setUpClient();
  games().incrementAchievement(kHello, 30);
  games().incrementAchievement(kHello, 0);
  games().reportScore(120, kBoard);
  EXPECT_TRUE(logged("[services] achievement \"Hello World\": 30 / 100"));

  restart();
  setUpClient();
  games().incrementAchievement(kHello, 45);
  games().reportScore(90, kBoard);
  // 30 steps from the first run plus 45 from this one. The score of 120 was likewise reported
  // before the restart.
  EXPECT_EQ(games().store()->steps(kHello), 75);
  EXPECT_THAT(games().store()->topScores(kBoard, 10), ElementsAre(120, 90));

  restart();
  setUpClient();
  games().incrementAchievement(kHello, 45);
  // 75 + 45 would be 120, which is cut to the total of 100.
  EXPECT_EQ(games().store()->steps(kHello), 100);  // complete, and no further
  EXPECT_TRUE(logged("[services] achievement \"Hello World\": 100 / 100, unlocked"));
}

TEST_F(LocalGameServicesTest, ProgressInPercentUnlocksAndUnknownOrBadReportsAreRefused) {
  setUpClient();
  games().reportProgress(kHello, 50.0);
  games().reportProgress(kTruth, 100.0);
  games().reportProgress(kTruth, 100.0);  // unlocking again is reported again and changes nothing
  // Percent is turned into steps of the achievement's total: 50 percent of 100 is 50, and 100
  // percent of a plain achievement is its single step.
  EXPECT_EQ(games().store()->steps(kHello), 50);
  EXPECT_EQ(games().store()->steps(kTruth), 1);

  games().incrementAchievement(kHello, -5);
  games().reportProgress(kHello, -1.0);
  games().incrementAchievement("bf_ach_nope", 1);
  games().reportScore(5, "bf_lb_nope");
  // Still 50: the increment by -5 did not lower it to 45, and the negative progress did not reset
  // it.
  EXPECT_EQ(games().store()->steps(kHello), 50);
  EXPECT_TRUE(loggedAt(LogLevel::Warning, "increment of \"bf_ach_hello_world\" by -5 steps"));
  EXPECT_TRUE(loggedAt(LogLevel::Warning, "progress of \"bf_ach_hello_world\" must be 0 percent or more"));
  EXPECT_TRUE(loggedAt(LogLevel::Warning, "unknown achievement \"bf_ach_nope\""));
  EXPECT_TRUE(loggedAt(LogLevel::Warning, "unknown leaderboard \"bf_lb_nope\""));
  // The unknown name must not leave an entry in the database either.
  EXPECT_EQ(games().store()->allSteps().count("bf_ach_nope"), 0u);
}

// The game's reports go through the social service, which keeps a record of each; before any client is
// activated they go nowhere, and that is said once.
TEST_F(LocalGameServicesTest, TheSocialServiceForwardsToTheActivatedClientAndRecordsEveryReport) {
  social().incrementAchievement(kHello, 3);
  social().reportScore(1, kBoard);
  int warnings = 0;
  for (const auto& l : engine->log().captured())
    warnings += l.text.find("no game-services client is active") != std::string::npos;
  // Two reports were made with no client active, but the warning is logged for the first alone.
  EXPECT_EQ(warnings, 1);
  setUpClient();
  social().incrementAchievement(kHello, 4);
  social().reportProgress(kTruth, 100.0);
  // More than 32 bits can hold. Cut to 32 bits it would become 0, so the record checked below
  // shows that the full value is kept.
  social().reportScore(int64_t(1) << 33, kBoard);
  // 4 and not 7: the increment by 3 made before activation is not delivered afterwards, though it
  // is still in the record below.
  EXPECT_EQ(games().store()->steps(kHello), 4);
  EXPECT_EQ(games().store()->steps(kTruth), 1);

  using K = ServiceReport::Kind;
  EXPECT_THAT(social().takeReports(),
              ElementsAre(ServiceReport{kHello, K::Increment, 3}, ServiceReport{kBoard, K::Score, 1},
                          ServiceReport{kHello, K::Increment, 4}, ServiceReport{kTruth, K::Progress, 100.0},
                          ServiceReport{kBoard, K::Score, int64_t(1) << 33}));
  EXPECT_TRUE(social().takeReports().empty());
}

TEST_F(LocalGameServicesTest, TheAchievementsPanelListsEveryAchievementWithItsStepsAndCloses) {
  loadJson(R"({"objects": [{"name": "Menu", "components": [{"type": "Canvas"}], "children": [
      {"name": "Play", "components": [{"type": "AnchoredRect", "offset": [0, 0], "size": [400, 120]},
                                      {"type": "Image"}, {"type": "Button"}]}]}]})");
  setUpClient();
  games().incrementAchievement(kHello, 30);
  games().reportProgress(kTruth, 100.0);
  games().showAchievementsPanel();
  engine->frame();

  Object& panel = obj("AchievementsPanel");
  EXPECT_EQ(textOf(obj("AchievementsPanel/Window/Title")), "Achievements");
  EXPECT_EQ(obj("AchievementsPanel/Window").children().size(), games().definitions().achievements.size() + 2);
  struct Row {
    const char* id;
    const char* name;
    const char* steps;
    const char* status;
  } rows[] = {
      {kHello, "Hello World", "30 / 100", "LOCKED"},
      {kTruth, "Learn the Truth", "1 / 1", "UNLOCKED"},
      {"bf_ach_password_god", "Password God", "0 / 1", "LOCKED"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.id);
    std::string row = std::string("AchievementsPanel/Window/") + r.id;
    EXPECT_EQ(textOf(obj(row + "/Name")), r.name);
    EXPECT_EQ(textOf(obj(row + "/Steps")), r.steps);
    EXPECT_EQ(textOf(obj(row + "/Status")), r.status);
    EXPECT_FALSE(textOf(obj(row + "/Description")).empty());
  }

  // Over the running scene: a press where the scene's button is lands on the panel.
  auto& ui = engine->system<UiSystem>();
  Vec2 play = screenRectOf(obj("Menu/Play")).center();
  Object* hit = ui.hitTest(play).object;
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->isDescendantOf(panel));

  obj("AchievementsPanel/Window/Close").getComponent<Button>()->click();
  engine->frame();
  EXPECT_EQ(engine->findByName("AchievementsPanel"), nullptr);
  EXPECT_EQ(ui.hitTest(play).object, &obj("Menu/Play"));
}

TEST_F(LocalGameServicesTest, TheLeaderboardPanelShowsThePlayerOnceAtTheirBest) {
  setUpClient();
  games().showLeaderboardPanel();
  engine->frame();
  EXPECT_EQ(textOf(obj("LeaderboardPanel/Window/Empty")), "No scores yet");

  for (int s : {40, 7000, 40, 12}) games().reportScore(s, kBoard);
  for (int s = 0; s < 20; ++s) games().reportScore(s, kBoard);
  games().showLeaderboardPanel();  // opened again: built afresh, never twice over
  engine->frame();
  int panels = 0;
  for (Object* r : engine->scenes().front()->roots)
    panels += !r->removed() && r->name() == "LeaderboardPanel";
  EXPECT_EQ(panels, 1);
  EXPECT_EQ(engine->findByName("LeaderboardPanel/Window/Empty"), nullptr);
  EXPECT_EQ(textOf(obj("LeaderboardPanel/Window/Rank1/Score")), "7000");
  EXPECT_EQ(textOf(obj("LeaderboardPanel/Window/Rank1/Player")), "#1  You");
  EXPECT_EQ(engine->findByName("LeaderboardPanel/Window/Rank2"), nullptr) << "the one player is listed once";
}

TEST_F(LocalGameServicesTest, AnOpenPanelOutlivesASceneChange) {
  setUpClient();
  games().showAchievementsPanel();
  // No frame runs between opening the panel and loading, so the panel must already be out of the
  // load's reach when showAchievementsPanel returns.
  loadJson(R"({"objects": [{"name": "Elsewhere"}]})");
  EXPECT_NE(engine->findByName("AchievementsPanel"), nullptr);
}

}  // namespace bf::test
