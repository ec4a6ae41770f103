// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Game time. Fed with one real frame delta per frame, it gives the frame's (clamped, scaled) delta and
// decides how many fixed physics steps the frame runs. Pure: it never reads a wall clock.
#include <cstdint>

namespace bf {

class Clock {
 public:
  // Everything the clock carries from frame to frame: a recording keeps it so that a replay's steps fall
  // where the recorded ones did.
  struct State {
    double time = 0, unscaledTime = 0, accumulator = 0;
    uint64_t frames = 0, steps = 0;
    float timeScale = 1, fixedStep = kDefaultFixedStep;
    bool operator==(const State&) const = default;
  };
  State state() const {
    return {time_, unscaledTime_, accumulator_, frameCount_, stepCount_, timeScale_, fixedStep_};
  }
  void restore(const State& s);

  static constexpr float kMaxFrameDelta = 1.0f / 3.0f;
  static constexpr float kDefaultFixedStep = 0.02f;
  // However much time a frame owes (a huge time scale, a tiny step), it runs at most this many physics steps
  // and the rest is dropped, as a long frame's time is. A third of a second at the default step is 17 steps.
  static constexpr int kMaxStepsPerFrame = 64;

  // Starts a frame of `realDelta` seconds (clamped to [0, 1/3]); adds its scaled delta to the physics
  // accumulator.
  void beginFrame(float realDelta);
  // Takes one whole fixed step from the accumulator; true while the frame still owes a physics step.
  bool takeStep();
  // How many steps the accumulator holds now (without taking them).
  int pendingSteps() const;

  float delta() const { return inPhysicsStep_ ? fixedStep_ : scaledDelta_; }
  float scaledDelta() const { return scaledDelta_; }
  float frameDelta() const { return unscaledDelta_; }
  float fixedStep() const { return fixedStep_; }
  // Changing the step takes effect with the next step taken; values at or below zero are refused.
  void setFixedStep(float seconds);
  float timeScale() const { return timeScale_; }
  // Takes effect with the next frame's delta; negative values are refused.
  void setTimeScale(float scale);

  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  uint64_t frameCount() const { return frameCount_; }
  uint64_t physicsStepCount() const { return stepCount_; }

  void setInPhysicsStep(bool on) { inPhysicsStep_ = on; }
  bool inPhysicsStep() const { return inPhysicsStep_; }

 private:
  float timeScale_ = 1.0f;
  float fixedStep_ = kDefaultFixedStep;
  float unscaledDelta_ = 0;
  float scaledDelta_ = 0;
  double accumulator_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  uint64_t frameCount_ = 0;
  uint64_t stepCount_ = 0;
  int stepsThisFrame_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace bf
