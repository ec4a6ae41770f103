// SPDX-License-Identifier: GPL-3.0-or-later
// Slow motion and its recovery in real time.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "attributes/TimeManager.h"

namespace bf::test {
namespace {

class SlowMotion : public EngineFixture {
 protected:
  void SetUp() override {
    loadJson(R"({"objects": [{"name": "Time", "components": [{"type": "TimeManager"}]}]})");
    time = obj("Time").getComponent<TimeManager>();
  }
  // Frames of 1/60 s until the time scale is back to 1; how many it took.
  int framesToRecover() {
    int n = 0;
    while (engine->time().timeScale() < 1 && n < 10000) {
      engine->frame();
      ++n;
    }
    return n;
  }
  TimeManager* time = nullptr;
};

struct RecoveryCase {
  float slowmo;
  float slowdownLength;
  float realSeconds;  // (1 - slowmo) × slowdownLength
};

class Recovery : public SlowMotion, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(Recovery, IsLinearInRealTimeAndRestoresTheStepWhenDone) {
  const auto c = GetParam();
  time->slowdownLength = c.slowdownLength;
  time->slowmoAction(c.slowmo);
  EXPECT_FLOAT_EQ(engine->time().timeScale(), c.slowmo);
  EXPECT_FLOAT_EQ(engine->time().fixedStep(), c.slowmo * 0.02f);
  int frames = 0;
  while (engine->time().timeScale() < 1) {
    // The slowed step holds until the very frame the scale reaches 1.
    EXPECT_FLOAT_EQ(engine->time().fixedStep(), c.slowmo * 0.02f);
    engine->frame();
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0f, c.realSeconds, 1.0f / 60);
  EXPECT_FLOAT_EQ(engine->time().fixedStep(), Clock::kDefaultFixedStep);
}

INSTANTIATE_TEST_SUITE_P(Cases, Recovery,
                         ::testing::Values(RecoveryCase{0.05f, 1, 0.95f}, RecoveryCase{0.5f, 1, 0.5f},
                                           RecoveryCase{0.5f, 2, 1.0f}, RecoveryCase{0.01f, 1, 0.99f}));

TEST_F(SlowMotion, ANewSlowMotionDuringARecoveryStartsItAgain) {
  time->slowmoAction(0.5f);
  for (int i = 0; i < 15; ++i) engine->frame();
  time->slowmoAction(0.05f);
  EXPECT_NEAR(framesToRecover() / 60.0f, 0.95f, 1.0f / 60);
}

TEST_F(SlowMotion, AScaleAboveOneSetElsewhereIsBroughtBackWithTheNormalStep) {
  engine->time().setTimeScale(3);
  engine->time().setFixedStep(0.005f);
  engine->frame();
  EXPECT_EQ(engine->time().timeScale(), 1);
  EXPECT_FLOAT_EQ(engine->time().fixedStep(), Clock::kDefaultFixedStep);
}

TEST_F(SlowMotion, StoppingTimeKeepsAWorkingStepAndRecovers) {
  time->slowmoAction(0);
  EXPECT_EQ(engine->time().timeScale(), 0);
  EXPECT_FLOAT_EQ(engine->time().fixedStep(), Clock::kDefaultFixedStep);
  EXPECT_NEAR(framesToRecover() / 60.0f, 1.0f, 1.0f / 60);
}

TEST_F(SlowMotion, NoSlowdownLengthRecoversAtOnce) {
  time->slowdownLength = 0;
  time->slowmoAction(0.05f);
  engine->frame();
  EXPECT_EQ(engine->time().timeScale(), 1);
}

}  // namespace
}  // namespace bf::test
