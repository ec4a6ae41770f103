// SPDX-License-Identifier: GPL-3.0-or-later
// A run's events as a subscriber hears them on the game's own play scene, the autopilot steering: a run of
// two lives passes the first checkpoint, dies there, respawns, passes the second and dies again, which ends
// it: each of those is heard once, in that order, and leaving the scene afterwards adds nothing. A run left
// early is heard to start and to be left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Autopilot.h"
#include "EngineFixture.h"
#include "attributes/PlayerStats.h"
#include "player/Player.h"
#include "player/RunEvents.h"

namespace bf::test {
namespace {

using Strings = std::vector<std::string>;

class RunEventsTest : public EngineFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine->loadSceneNow("Play").ok());
    RunEvents& e = engine->system<RunEvents>();
    auto note = [this](const char* what) { return [this, what](Player&) { heard.push_back(what); }; };
    subs.push_back(e.started.connect(note("started")));
    subs.push_back(e.lifeLost.connect(note("lifeLost")));
    subs.push_back(e.respawned.connect(note("respawned")));
    subs.push_back(e.ended.connect(note("ended")));
    subs.push_back(e.left.connect(note("left")));
    subs.push_back(e.checkpointPassed.connect(
        [this](Player&, int n) { heard.push_back("checkpointPassed " + std::to_string(n)); }));
    pilot = std::make_unique<Autopilot>(*engine, obj("Player"));
    frame();
  }
  void frame(bool space = false) {
    pilot->beforeFrame();
    engine->input().setKey("Space", space);
    engine->frame();
  }
  template <class F>
  bool runUntil(F done, float seconds) {
    const double until = engine->time().time() + seconds;
    while (!done()) {
      if (engine->time().time() > until) return false;
      frame();
    }
    return true;
  }
  Player& player() { return *obj("Player").getComponent<Player>(); }
  // From the hang at the start or at a checkpoint.
  void launch() {
    ASSERT_TRUE(runUntil([&] { return player().curState == "PlayerIdle_State"; }, 10));
    frame(true);
    frame(false);
  }

  Strings heard;
  std::vector<ScopedConnection> subs;
  std::unique_ptr<Autopilot> pilot;
};

TEST_F(RunEventsTest, TwoDeathsAndTheRunsEndAreEachHeardOnce) {
  runScenario(R"([{"set": "#Player", "field": "PlayerStats.Bounciness", "value": 999},
                  {"set": "#Player", "field": "PlayerStats.Breakability", "value": 999},
                  {"set": "#Player", "field": "PlayerStats.Shields", "value": 999},
                  {"set": "#Player", "field": "PlayerStats.Lives", "value": 1}])");
  launch();
  ASSERT_TRUE(runUntil([&] { return player().CheckPoint == 1; }, 60));
  player().EnterNewState(kDead);
  launch();  // the respawn at the first checkpoint
  ASSERT_TRUE(runUntil([&] { return player().CheckPoint == 2; }, 60));
  player().EnterNewState(kDead);
  ASSERT_TRUE(runUntil([&] { return !player().object().active(); }, 5));
  ASSERT_TRUE(engine->loadSceneNow("MainMenu").ok());
  engine->frame();
  EXPECT_EQ(heard, (Strings{"started", "checkpointPassed 1", "lifeLost", "respawned", "checkpointPassed 2",
                            "lifeLost", "ended"}));
}

TEST_F(RunEventsTest, ARunLeftEarlyIsHeardToStartAndBeLeft) {
  launch();
  for (int i = 0; i < 60; ++i) frame();
  ASSERT_TRUE(engine->loadSceneNow("MainMenu").ok());
  engine->frame();
  EXPECT_EQ(heard, (Strings{"started", "left"}));
}

}  // namespace
}  // namespace bf::test
