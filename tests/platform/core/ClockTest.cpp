// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Clock.h"

namespace bf {

// Steps taken over a run of equal frames, for scales and steps the game uses (slow motion sets both).
struct StepCase {
  // Both times are in seconds of unscaled input; the scale applies to frameDelta and not to
  // fixedStep.
  float scale, fixedStep, frameDelta;
  int frames, expectedSteps;
};

class ClockSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(ClockSteps, TakesWholeStepsOfScaledTime) {
  const StepCase& c = GetParam();
  Clock clock;
  clock.setTimeScale(c.scale);
  clock.setFixedStep(c.fixedStep);
  int steps = 0;
  for (int f = 0; f < c.frames; ++f) {
    clock.beginFrame(c.frameDelta);
    while (clock.takeStep()) ++steps;
  }
  // The count is the total over the run. In slow motion 60 frames of 1/60 s at scale 0.05 make
  // 0.05 s, or 50 steps of 0.001 s: right on a boundary, so a clock that lost a little to float
  // rounding would give 49.
  EXPECT_EQ(steps, c.expectedSteps);
}

std::string stepCaseName(const ::testing::TestParamInfo<StepCase>& info) {
  static const char* const names[] = {"DefaultStep",      "HalfSpeedFineStep", "SlowMotion",    "Stopped",
                                      "LongFrameClamped", "HugeScaleCapped",   "TinyStepCapped"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(
    Core, ClockSteps,
    ::testing::Values(StepCase{1.0f, 0.02f, 1 / 60.0f, 60, 50},    // default step
                      StepCase{0.5f, 0.01f, 1 / 60.0f, 60, 50},    // half speed, 0.01 step
                      StepCase{0.05f, 0.001f, 1 / 60.0f, 60, 50},  // slow motion
                      StepCase{0.0f, 0.02f, 1 / 60.0f, 60, 0},     // stopped time
                      StepCase{1.0f, 0.02f, 1.0f, 1, 16},          // a long frame clamps to 1/3 s
                      // However much time a frame owes, it runs at most kMaxStepsPerFrame steps.
                      StepCase{1e9f, 0.02f, 1 / 60.0f, 60, 60 * Clock::kMaxStepsPerFrame},
                      StepCase{1.0f, 1e-9f, 1 / 60.0f, 60, 60 * Clock::kMaxStepsPerFrame}),
    stepCaseName);

TEST(CoreClock, ScalesAndClampsTheFrameDelta) {
  Clock clock;
  clock.setTimeScale(0.5f);
  clock.beginFrame(1.0f);
  EXPECT_FLOAT_EQ(clock.frameDelta(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(clock.delta(), 1.0f / 6.0f);
  clock.beginFrame(-1.0f);
  EXPECT_FLOAT_EQ(clock.delta(), 0.0f);
  EXPECT_EQ(clock.frameCount(), 2u);
}

TEST(CoreClock, InsideAPhysicsStepTheDeltaIsTheFixedStep) {
  Clock clock;
  clock.setFixedStep(0.01f);
  clock.beginFrame(1 / 60.0f);
  clock.setInPhysicsStep(true);
  EXPECT_FLOAT_EQ(clock.delta(), 0.01f);
  clock.setInPhysicsStep(false);
  EXPECT_FLOAT_EQ(clock.delta(), 1 / 60.0f);
}

TEST(CoreClock, RefusesNonsenseSettings) {
  Clock clock;
  clock.setFixedStep(0);
  clock.setFixedStep(-1);
  clock.setTimeScale(-2);
  // NaN fails every ordered comparison, so a plain "less than zero" test would let it through.
  clock.setTimeScale(std::numeric_limits<float>::quiet_NaN());
  clock.setTimeScale(std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(clock.fixedStep(), 0.02f);
  EXPECT_FLOAT_EQ(clock.timeScale(), 1.0f);
}

}  // namespace bf
