// SPDX-License-Identifier: GPL-3.0-or-later
// The hint of a player waiting at the top: the launch line in Idle on every run, the fuller hint on a fresh
// install's first run only, both naming the keys bound now (or the touch gestures), fading at the first input
// or when their time is up, and never over the shaft below the player.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "../player/PlayFixture.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/services/ServiceStore.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "player/StateNames.h"
#include "progression/SaveSystem.h"
#include "screens/ControlsHint.h"
#include "services/LifetimeStats.h"
#include "services/LocalStore.h"

namespace bf::test {
namespace {

std::string utf8(const std::u16string& s) {
  return std::string(s.begin(), s.end());  // the texts here are ASCII
}

void writeProgressionFile(Engine& engine) {
  std::filesystem::create_directories(SaveSystem::folderPath(engine));
  std::ofstream(SaveSystem::progressionPath(engine)) << "saved";
}

class ControlsHintTest : public PlayFixture {
 protected:
  void SetUp() override {}
  // The shaft with the game's hint in it, the opening over: the player waits in Idle.
  void start() {
    load();
    ASSERT_NE(engine->spawn("ControlsHint", Vec3(0)), nullptr);
    tick();
    toIdle();
    tick();
  }
  ControlsHint& hint() { return *engine->findFirst<ControlsHint>(true); }
  std::string label(const std::string& path) {
    return utf8(engine->resolvePath("ControlsHint/" + path)->getComponent<Text>()->text);
  }
  std::string prompt() { return label("Prompt"); }
};

// What counts as a first run, from what a fresh install lacks.
TEST_F(ControlsHintTest, OnlyAFreshInstallsFirstRunShowsTheHintAndEveryRunTheLaunchLine) {
  struct Case {
    const char* what;
    void (*before)(Engine&);
    bool firstRun;
  };
  const Case cases[] = {
      {"nothing saved yet", [](Engine&) {}, true},
      {"a progression file", &writeProgressionFile, false},
      {"a run in the statistics (left before a death)",
       [](Engine& e) {
         ASSERT_TRUE(localServiceStore(e)->changeStats({{LifetimeStats::kRuns, 1}}));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir data;  // each case in a data folder of its own
    EngineConfig cfg;
    cfg.dataDir = data.str();
    engine = std::make_unique<Engine>(cfg);
    c.before(*engine);
    start();
    EXPECT_EQ(hint().FirstRun, c.firstRun);
    EXPECT_EQ(hint().HintShown, c.firstRun);
    EXPECT_EQ(engine->resolvePath("ControlsHint/Hint")->activeInTree(), c.firstRun);
    EXPECT_TRUE(hint().PromptShown);
    EXPECT_TRUE(engine->resolvePath("ControlsHint/Prompt")->activeInTree());
    EXPECT_EQ(prompt(), "PRESS SPACE TO LAUNCH");
    engine.reset();
  }
}

TEST_F(ControlsHintTest, TheHintNamesTheKeysAsTheyAreBoundNow) {
  start();
  EXPECT_EQ(label("Hint/Launch/Keys"), "SPACE");
  EXPECT_EQ(label("Hint/Steer/Keys"), "A / D");
  EXPECT_EQ(label("Hint/Glitch/Keys"), "W");
  EXPECT_EQ(label("Hint/Pause/Keys"), "ESCAPE");
  PlayerOptions o = engine->app().options();
  ASSERT_TRUE(rebind(o, "launch", "S").ok());
  ASSERT_TRUE(rebind(o, "left", "Left").ok());
  ASSERT_TRUE(engine->app().setOptions(o).ok());
  tick();
  EXPECT_EQ(label("Hint/Launch/Keys"), "S");
  EXPECT_EQ(label("Hint/Steer/Keys"), "LEFT ARROW / D");
  EXPECT_EQ(prompt(), "PRESS S TO LAUNCH");
}

TEST_F(ControlsHintTest, WithTheTouchButtonsShownItNamesTheGestures) {
  start();
  engine->input().beginFrame();
  engine->input().setTouches(1);  // a touch away from the buttons: the buttons show, the player is still Idle
  engine->frame();
  EXPECT_TRUE(hint().HintShown) << "a touch that only brings up the buttons is not yet acting";
  EXPECT_EQ(label("Hint/Launch/Keys"), "TAP");
  EXPECT_EQ(label("Hint/Steer/Keys"), "HOLD");
  EXPECT_EQ(prompt(), "TAP LAUNCH TO DROP IN");
}

TEST_F(ControlsHintTest, TheHintFadesAtTheFirstKeyOrWhenItsTimeIsUpAndDoesNotComeBack) {
  start();
  ASSERT_TRUE(hint().HintShown);
  hold("D", true);  // steering in Idle does nothing, but it is the player acting
  tick();
  hold("D", false);
  run(hint().FadeSeconds + 0.1f);
  EXPECT_FALSE(hint().HintShown);
  EXPECT_TRUE(hint().PromptShown) << "still waiting to be launched";

  launch();
  tick();
  EXPECT_FALSE(hint().PromptShown);
  toIdle();  // as after a respawn
  tick();
  EXPECT_TRUE(hint().PromptShown);
  EXPECT_FALSE(hint().HintShown) << "the hint is for the first moments of the run only";
}

TEST_F(ControlsHintTest, LeftAloneTheHintGoesAfterItsSeconds) {
  start();
  run(hint().HintSeconds - 0.5f);
  EXPECT_TRUE(hint().HintShown);
  run(1.0f + hint().FadeSeconds);
  EXPECT_FALSE(hint().HintShown);
  EXPECT_TRUE(hint().PromptShown);
}

// Both sit above the player on screen: what is coming up the shaft is never covered.
TEST_F(ControlsHintTest, NeitherCoversTheShaftBelowThePlayer) {
  // The play scene's own camera and player, waiting at the top.
  engine->log().setConsole(false);
  ASSERT_TRUE(engine->loadSceneNow("Play").ok());
  Player& p = player();
  for (int i = 0; i < 15 * 60 && p.curState != kIdleName; ++i) tick();  // the opening's end
  tick();
  ASSERT_TRUE(hint().HintShown);
  Camera* camera = engine->findFirst<Camera>();
  ASSERT_NE(camera, nullptr);
  // Where the camera comes to rest on a waiting player (headless, nothing moves it there).
  camera->followSmoothing = 0;
  camera->follow(0);
  const Vec3 top = p.object().position() + Vec3(0, 0.6f, 0);  // the top of the shape and its glow
  const glm::vec4 clip = camera->projectionMatrix(Input::kRefWidth / Input::kRefHeight) *
                         camera->viewMatrix() * glm::vec4(top, 1);
  const float playerTopY = (1 - clip.y / clip.w) * 0.5f * Input::kRefHeight;
  for (const char* path : {"ControlsHint/Hint", "ControlsHint/Prompt"})
    EXPECT_LT(screenRectOf(*engine->resolvePath(path)).max.y, playerTopY)
        << path << " reaches below the top of the player, at " << playerTopY;
}

}  // namespace
}  // namespace bf::test
