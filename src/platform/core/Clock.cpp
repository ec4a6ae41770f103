#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace bf {

namespace {
// Frame deltas such as 1/60 and steps such as 0.01 are not exact in binary; a step that is owed to within this
// much is taken, so that a scale of 0.5 at 60 frames per second gives exactly 50 steps of 0.01 s per second.
constexpr double kStepSlack = 1e-7;
}  // namespace

void Clock::beginFrame(float realDelta) {
  unscaledDelta_ = std::clamp(realDelta, 0.0f, kMaxFrameDelta);
  scaledDelta_ = unscaledDelta_ * timeScale_;
  // However fast time runs, one frame runs at most this many physics steps; the rest of the owed time is dropped,
  // as a long frame's is above.
  accumulator_ = std::min(accumulator_ + scaledDelta_, double(fixedStep_) * kMaxStepsPerFrame);
  time_ += scaledDelta_;
  unscaledTime_ += unscaledDelta_;
  ++frameCount_;
}

bool Clock::takeStep() {
  if (accumulator_ + kStepSlack < fixedStep_) return false;
  accumulator_ = std::max(0.0, accumulator_ - fixedStep_);
  ++stepCount_;
  return true;
}

int Clock::pendingSteps() const { return int((accumulator_ + kStepSlack) / fixedStep_); }

void Clock::setFixedStep(float seconds) {
  if (seconds > 0) fixedStep_ = seconds;
}

void Clock::setTimeScale(float scale) {
  if (scale >= 0 && std::isfinite(scale)) timeScale_ = scale;
}

}  // namespace bf
