// SPDX-License-Identifier: GPL-3.0-or-later
// The level flow on the fixture course: the lap as the level manager runs it, checkpoints passed again, the
// flags, registration in the checkpoint list, the loop's wait, and sections that are missing or broken.
#include <gtest/gtest.h>

#include "CourseFixture.h"
#include "course/Checkpoint.h"
#include "course/CheckpointManager.h"
#include "course/LevelManager.h"
#include "course/LoopCollider.h"
#include "player/Player.h"

namespace bf::test {
namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

class LevelFlowTest : public CourseFixture {};

TEST_F(LevelFlowTest, TheGameSceneLoadsTheFirstSectionAndItsCheckpointsRegister) {
  EXPECT_EQ(curLevel(), 1);
  EXPECT_EQ(sections(), Strings{"SecA"});
  EXPECT_EQ(registered(), (Ints{1, 2, 3}));
  EXPECT_EQ(runner().checkpointManager.get(), &checkpoints());
  EXPECT_TRUE(logged("[course] loading course section 0 \"SecA\""));
}

// One lap, stage by stage: what each checkpoint and the loop leave behind.
TEST_F(LevelFlowTest, ALapRunsThroughNineCheckpointsAndLoopsBackToTheTop) {
  obj("TransistionCanvas").setActive(false);
  const float speed0 = runner().MaxSpeed;
  played();
  struct Stage {
    const char* path;
    int curLevel;
    Strings sections;
    Ints registered;
    Strings music;
  };
  const Stage lap[] = {
      {"CP1", 1, {"SecA"}, {1, 2, 3}, {}},
      {"CP2", 2, {"SecA", "SecB"}, {1, 2, 3, 4, 5, 6}, {}},
      {"CP3", 2, {"SecA", "SecB"}, {1, 2, 3, 4, 5, 6}, {}},
      {"CP4", 2, {"SecB"}, {0, 0, 0, 4, 5, 6}, {"m2"}},
      {"CP5", 2, {"SecB"}, {0, 0, 0, 4, 5, 6}, {}},
      {"CP6", 3, {"SecB", "SecC"}, {0, 0, 0, 4, 5, 6, 7, 8, 9}, {}},
      {"CP7", 3, {"SecC"}, {0, 0, 0, 0, 0, 0, 7, 8, 9}, {"m3"}},
      {"CP8", 3, {"SecC"}, {0, 0, 0, 0, 0, 0, 7, 8, 9}, {}},
      {"CP9", 3, {"SecC"}, {0, 0, 0, 0, 0, 0, 7, 8, 9}, {}},
  };
  int passed = 0;
  for (const Stage& s : lap) {
    SCOPED_TRACE(s.path);
    pass(s.path);
    ++passed;
    Played p = played();
    EXPECT_EQ(runner().CheckPoint, passed);
    EXPECT_FLOAT_EQ(runner().MaxSpeed, speed0 + 2.0f * float(passed));
    EXPECT_EQ(p.effects, Strings{"ping"});
    EXPECT_EQ(curLevel(), s.curLevel);
    EXPECT_EQ(sections(), s.sections);
    EXPECT_EQ(registered(), s.registered);
    EXPECT_EQ(p.music, s.music);
    EXPECT_TRUE(logged(std::to_string(passed) + " checkpoint"));
  }
  EXPECT_TRUE(obj("TransistionCanvas").active());
  EXPECT_EQ(levels().player.get(), &runner());

  // The loop: the first section comes back at once, and its first checkpoint to register starts the list
  // afresh.
  pass("Loop");
  EXPECT_EQ(curLevel(), 1);
  EXPECT_EQ(sections(), (Strings{"SecC", "SecA"}));
  EXPECT_EQ(registered(), (Ints{1, 2, 3}));
  EXPECT_FALSE(runner().hasLooped);
  EXPECT_EQ(runner().CheckPoint, 9);

  simulate(2.1f);
  EXPECT_TRUE(logged("Restart"));
  EXPECT_EQ(sections(), Strings{"SecA"});
  EXPECT_EQ(runner().CheckPoint, 0);
  EXPECT_TRUE(runner().hasLooped);
  EXPECT_EQ(obj("Runner").position(), Vec3(0, 10, 0));
  EXPECT_FLOAT_EQ(runner().MaxSpeed, speed0 + 18.0f);
  EXPECT_EQ(played().music, Strings{"m1"});

  // The second lap runs 1, 2, 3 again.
  pass("CP1");
  pass("CP2");
  EXPECT_EQ(curLevel(), 2);
  EXPECT_EQ(sections(), (Strings{"SecA", "SecB"}));
  EXPECT_EQ(registered(), (Ints{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(runner().hasLooped);
}

TEST_F(LevelFlowTest, ACheckpointPassedTwiceInARowOnlyDrawsItsSetAgain) {
  engine->courseRandom().force(0);  // Set1: A alone
  pass("CP1");
  EXPECT_TRUE(obj("CP1/A").active());
  const float speed = runner().MaxSpeed;
  played();
  engine->log().take();

  engine->courseRandom().force(1);  // Set2: B alone
  pass("CP1");
  EXPECT_FALSE(obj("CP1/A").active());
  EXPECT_TRUE(obj("CP1/B").active());
  EXPECT_TRUE(logged("Player was already here"));
  EXPECT_FALSE(logged("1 checkpoint"));
  EXPECT_EQ(runner().CheckPoint, 1);
  EXPECT_FLOAT_EQ(runner().MaxSpeed, speed);
  EXPECT_TRUE(played().effects.empty());
  EXPECT_EQ(curLevel(), 1);
}

TEST_F(LevelFlowTest, ALowerCheckpointPassedAgainCountsAsNew) {
  pass("CP1");
  pass("CP2");
  const float speed = runner().MaxSpeed;
  pass("CP1");
  EXPECT_EQ(runner().CheckPoint, 1);
  EXPECT_FLOAT_EQ(runner().MaxSpeed, speed + 2.0f);
}

TEST_F(LevelFlowTest, ACheckpointWithBothFlagsOnlyLoads) {
  Checkpoint& cp = *obj("CP1").getComponent<Checkpoint>();
  cp.ToLoadNext = cp.ToUnloadLast = true;
  played();
  pass("CP1");
  EXPECT_EQ(curLevel(), 2);
  EXPECT_EQ(sections(), (Strings{"SecA", "SecB"}));
  EXPECT_TRUE(played().music.empty());
  EXPECT_FALSE(logged("[course] unloading course section 2 \"SecC\""));
}

class LoopTest : public CourseFixture {
 protected:
  void SetUp() override {
    CourseFixture::SetUp();
    for (int i = 1; i <= 9; ++i) pass("CP" + std::to_string(i));
  }
  bool reset() { return runner().hasLooped; }
  LoopCollider& loop() { return *obj("Loop").getComponent<LoopCollider>(); }
};

TEST_F(LoopTest, TheResetComesOnceTwoSecondsOfGameTimeHavePassed) {
  pass("Loop");  // two frames of the wait have run
  simulate(1.85f);
  EXPECT_FALSE(reset());
  simulate(0.1f);
  EXPECT_TRUE(reset());
}

TEST_F(LoopTest, SlowMotionMakesTheWaitLongerInRealTime) {
  engine->time().setTimeScale(0.5f);
  pass("Loop");
  simulate(3.8f);
  EXPECT_FALSE(reset());
  EXPECT_NEAR(loop().timer, 1.95f, 0.03f);
  simulate(0.2f);
  EXPECT_TRUE(reset());
}

TEST_F(LoopTest, EnteringTheLoopAgainWhilePendingLoadsAgainAndRestartsTheWait) {
  pass("Loop");
  simulate(1.5f);
  EXPECT_EQ(curLevel(), 1);
  pass("Loop");
  EXPECT_EQ(curLevel(), 2);
  EXPECT_EQ(sections(), (Strings{"SecC", "SecA", "SecB"}));
  simulate(1.5f);
  EXPECT_FALSE(reset());
  simulate(0.6f);
  EXPECT_TRUE(reset());
}

TEST_F(LevelFlowTest, AnUnloadOfASectionThatIsNotLoadedIsAWarningAndNothingElse) {
  levels().UnloadLastLevel();  // curLevel 1: the last lap's third section, which was never loaded
  frames(2);
  EXPECT_TRUE(logged("[scenes] cannot unload scene \"SecC\": it is not loaded"));
  EXPECT_EQ(sections(), Strings{"SecA"});
  EXPECT_EQ(curLevel(), 1);

  levels().Loop();
  EXPECT_EQ(curLevel(), 0);
  levels().UnloadLastLevel();  // nothing lies behind before the first load of a lap
  EXPECT_TRUE(logged("[course] \"Managers\" has no course section -2 in its scenes (it lists 3)"));
  frames(2);
  EXPECT_EQ(sections(), Strings{"SecA"});
}

TEST_F(LevelFlowTest, ASectionThatFailsToLoadIsAnErrorNamingTheFileAndTheRunGoesOn) {
  levels().scenes[1] = "Broken";
  pass("CP2");
  bool named = false;
  for (auto& l : engine->log().captured())
    if (l.level == LogLevel::Error && l.text.find("Broken.json") != std::string::npos &&
        l.text.find("NoSuchComponent") != std::string::npos)
      named = true;
  EXPECT_TRUE(named);
  EXPECT_EQ(sections(), Strings{"SecA"});
  EXPECT_EQ(curLevel(), 2);
  pass("CP3");
  EXPECT_EQ(runner().CheckPoint, 3);
}

TEST_F(LevelFlowTest, CopiesFromSpawnPointsBelongToThePlaySceneAndOutliveTheirSection) {
  Object* crate = engine->resolvePath("Crate");
  ASSERT_TRUE(crate);
  EXPECT_EQ(crate->scene()->name, "Game");
  EXPECT_EQ(crate->position(), Vec3(3, -5, 0));
  simulate(0.6f);
  EXPECT_FALSE(engine->resolvePath("SpawnPoint"));
  for (const char* cp : {"CP1", "CP2", "CP3", "CP4"}) pass(cp);
  EXPECT_EQ(sections(), Strings{"SecB"});
  EXPECT_EQ(engine->resolvePath("Crate"), crate);
}

// Registration straight into a manager, in the orders that matter.
class RegistrationTest : public EngineFixture {
 protected:
  RegistrationTest() : EngineFixture("course/assets") {}
  void SetUp() override {
    std::string objs;
    for (int i = 1; i <= 9; ++i)
      objs += R"(, {"name": "C)" + std::to_string(i) +
              R"(", "active": false, "components": [{"type": "Checkpoint", "checkpointIndex": )" +
              std::to_string(i) + "}]}";
    loadJson(R"({"objects": [{"name": "M", "components": [{"type": "CheckpointManager"}]})" + objs + "]}");
  }
  CheckpointManager& m() { return *obj("M").getComponent<CheckpointManager>(); }
  void add(Ints order) {
    for (int i : order) m().Register(*engine->findAll<Checkpoint>(true)[size_t(i - 1)]);
  }
  Ints list() {
    Ints out;
    for (auto& c : m().checkpointLocs) out.push_back(c->checkpointIndex);
    return out;
  }
};

TEST_F(RegistrationTest, CheckpointsEndInIndexOrderWhateverOrderTheyRegisterIn) {
  struct Case {
    Ints before, order, after;
  };
  const Case cases[] = {
      {{}, {3, 1, 2}, {1, 2, 3}},
      {{1, 2, 3}, {5, 4, 6}, {1, 2, 3, 4, 5, 6}},
      // A full lap of nine: the first to register clears the list.
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {2, 3, 1}, {1, 2, 3}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 3, 2}, {1, 2, 3}},
      // Eight is not more than eight: the ninth is appended.
      {{1, 2, 3, 4, 5, 6, 7, 8}, {9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    m().checkpointLocs.clear();
    add(c.before);
    add(c.order);
    EXPECT_EQ(list(), c.after);
  }
}

TEST_F(RegistrationTest, ACheckpointNumberedBelowOneIsAnErrorAndIsNotRegistered) {
  loadJson(R"({"objects": [{"name": "M", "components": [{"type": "CheckpointManager"}]},
                           {"name": "Zero", "components": [{"type": "Checkpoint", "checkpointIndex": 0}]}]})");
  EXPECT_TRUE(m().checkpointLocs.empty());
  EXPECT_TRUE(logged(
      "[course] checkpoint \"Zero\" has checkpointIndex 0; indices start at 1, so it is not registered"));
}

}  // namespace
}  // namespace bf::test
