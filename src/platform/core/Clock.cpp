// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace bf {

namespace {
// Frame deltas such as 1/60 and steps such as 0.01 are not exact in binary; a step that is owed to within
// this much is taken, so that a scale of 0.5 at 60 frames per second gives exactly 50 steps of 0.01 s per
// second.
constexpr double kStepSlack = 1e-7;
}  // namespace

void Clock::beginFrame(float realDelta) {
  unscaledDelta_ = std::clamp(realDelta, 0.0f, kMaxFrameDelta);
  scaledDelta_ = unscaledDelta_ * timeScale_;
  // Owed time beyond what one frame may run is dropped.
  accumulator_ = std::min(accumulator_ + scaledDelta_, double(fixedStep_) * kMaxStepsPerFrame);
  time_ += scaledDelta_;
  unscaledTime_ += unscaledDelta_;
  ++frameCount_;
  stepsThisFrame_ = 0;
}

bool Clock::takeStep() {
  // The count matters too: a step shorter than the slack would otherwise always look owed.
  if (stepsThisFrame_ >= kMaxStepsPerFrame || accumulator_ + kStepSlack < fixedStep_) return false;
  ++stepsThisFrame_;
  accumulator_ = std::max(0.0, accumulator_ - fixedStep_);
  ++stepCount_;
  return true;
}

int Clock::pendingSteps() const {
  return int((accumulator_ + kStepSlack) / fixedStep_);
}

void Clock::setFixedStep(float seconds) {
  if (seconds > 0 && std::isfinite(seconds)) fixedStep_ = seconds;
}

void Clock::setTimeScale(float scale) {
  if (scale >= 0 && std::isfinite(scale)) timeScale_ = scale;
}

void Clock::restore(const State& s) {
  time_ = s.time;
  unscaledTime_ = s.unscaledTime;
  accumulator_ = s.accumulator;
  frameCount_ = s.frames;
  stepCount_ = s.steps;
  timeScale_ = s.timeScale;
  fixedStep_ = s.fixedStep;
}

}  // namespace bf
