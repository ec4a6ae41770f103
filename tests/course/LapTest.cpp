// SPDX-License-Identifier: GPL-3.0-or-later
// The whole course from launch: the autopilot steers the game's own player through the three real sections,
// all nine checkpoints and the loop back to the top, with the budget (shields against the spikes included)
// raised through the scenario driver, and each stage is checked against the level flow (sections loaded,
// curLevel, the checkpoint list, the player's record).
#include <gtest/gtest.h>

#include <cstdio>

#include "Autopilot.h"
#include "EngineFixture.h"
#include "course/Checkpoint.h"
#include "course/CheckpointManager.h"
#include "course/LevelManager.h"
#include "player/Player.h"
#include "progression/CharacterChoices.h"

namespace bf::test {
namespace {

using Strings = std::vector<std::string>;

class LapTest : public EngineFixture {
 protected:
  void SetUp() override {
    engine->courseRandom().seed(7);
    Status s = engine->loadSceneNow("Play");
    ASSERT_TRUE(s.ok()) << s.error();
    pilot = std::make_unique<Autopilot>(*engine, obj("Player"));
    frame();
  }
  void frame(bool space = false) {
    pilot->beforeFrame();
    engine->input().setKey("Space", space);
    engine->frame();
  }
  // Frames until `done` holds; false after `seconds` of game time.
  template <class F>
  bool runUntil(F done, float seconds) {
    double until = engine->time().time() + seconds;
    while (!done()) {
      if (engine->time().time() > until) return false;
      frame();
    }
    return true;
  }
  Player& player() { return *obj("Player").getComponent<Player>(); }
  LevelManager& levels() { return *engine->findFirst<LevelManager>(true); }
  Strings sections() {
    Strings out;
    for (auto& s : engine->scenes())
      if (!s->keptAcrossLoads && s->name != "Play") out.push_back(s->name);
    return out;
  }
  // The height of each entry of checkpointLocs, NAN for an entry whose section is gone.
  std::vector<float> registeredHeights() {
    std::vector<float> out;
    for (auto& c : engine->findFirst<CheckpointManager>(true)->checkpointLocs)
      out.push_back(c ? c->object().position().y : NAN);
    return out;
  }

  std::unique_ptr<Autopilot> pilot;
};

// Where the sections put their checkpoints, 1 to 9.
const float kHeights[] = {-55, -228, -362, -450, -690, -795, -865, -1040, -1180};

std::vector<float> heights(int from, int to) {  // checkpoints from..to registered, those before gone
  std::vector<float> out(size_t(from - 1), NAN);
  for (int i = from; i <= to; ++i) out.push_back(kHeights[i - 1]);
  return out;
}

void expectHeights(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    if (std::isnan(want[i]))
      EXPECT_TRUE(std::isnan(got[i])) << "entry " << i;
    else
      EXPECT_FLOAT_EQ(got[i], want[i]) << "entry " << i;
  }
}

TEST_F(LapTest, TheAutopilotFliesALapThroughNineCheckpointsAndTheLoop) {
  EXPECT_EQ(sections(), Strings{"CourseBoot"});
  EXPECT_EQ(levels().level(), 1);
  runScenario(R"([{"set": "#Player", "field": "PlayerStats.Bounciness", "value": 999},
                  {"set": "#Player", "field": "PlayerStats.Breakability", "value": 999},
                  {"set": "#Player", "field": "PlayerStats.Shields", "value": 999}])");
  ASSERT_TRUE(runUntil([&] { return player().curState == "PlayerIdle_State"; }, 10));
  frame(true);
  frame(false);
  ASSERT_EQ(player().curState, "PlayerFalling_State");
  const Vec3 start = player().StartingPoint;

  struct Stage {
    int level;
    Strings sections;
    std::vector<float> registered;
  };
  const Stage stages[] = {
      {1, {"CourseBoot"}, heights(1, 3)},
      {2, {"CourseBoot", "CourseNet"}, heights(1, 6)},
      {2, {"CourseBoot", "CourseNet"}, heights(1, 6)},
      {2, {"CourseNet"}, heights(4, 6)},
      {2, {"CourseNet"}, heights(4, 6)},
      {3, {"CourseNet", "CourseCore"}, heights(4, 9)},
      {3, {"CourseCore"}, heights(7, 9)},
      {3, {"CourseCore"}, heights(7, 9)},
      {3, {"CourseCore"}, heights(7, 9)},
  };
  for (int i = 1; i <= 9; ++i) {
    SCOPED_TRACE("checkpoint " + std::to_string(i));
    ASSERT_TRUE(runUntil([&] { return player().CheckPoint == i; }, 60))
        << "stuck at " << obj("Player").position().y << ", heading for x " << pilot->target();
    frame();
    frame();
    const Stage& s = stages[i - 1];
    std::printf(
        "[lap] checkpoint %d at %.1f s of game time, y %.1f, MaxSpeed %.0f, curLevel %d, sections %zu\n", i,
        engine->time().time(), obj("Player").position().y, player().MaxSpeed, levels().level(),
        sections().size());
    EXPECT_EQ(levels().level(), s.level);
    EXPECT_EQ(sections(), s.sections);
    expectHeights(registeredHeights(), s.registered);
    EXPECT_FALSE(player().hasLooped);
  }

  // Into the loop: the first section is back before the reset, and its checkpoints start the list afresh.
  ASSERT_TRUE(runUntil([&] { return sections().size() == 2; }, 30)) << "never reached the loop";
  frame();
  EXPECT_EQ(levels().level(), 1);
  EXPECT_EQ(sections(), (Strings{"CourseCore", "CourseBoot"}));
  expectHeights(registeredHeights(), heights(1, 3));
  EXPECT_FALSE(player().hasLooped);

  ASSERT_TRUE(runUntil([&] { return player().hasLooped; }, 3));
  std::printf("[lap] looped at %.1f s of game time, back at y %.1f\n", engine->time().time(),
              obj("Player").position().y);
  EXPECT_EQ(player().CheckPoint, 0);
  EXPECT_NEAR(obj("Player").position().y, start.y, 1.0f);
  EXPECT_TRUE(logged("Restart"));
  frame();
  frame();
  EXPECT_EQ(sections(), Strings{"CourseBoot"});
  EXPECT_EQ(levels().level(), 1);
  EXPECT_EQ(player().curState, "PlayerFalling_State");

  // The second lap starts as the first did.
  ASSERT_TRUE(runUntil([&] { return player().CheckPoint == 1; }, 20));
  EXPECT_TRUE(player().hasLooped);
}

}  // namespace
}  // namespace bf::test
