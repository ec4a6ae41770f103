// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/ScreenEffects.h"

#include <algorithm>
#include <cmath>

namespace bf {

void ScreenEffects::glitch(float seconds, float strength) {
  if (seconds <= 0 || strength <= 0) return;
  float remaining = glitching() ? duration_ - elapsed_ : 0;
  // Must precede the two assignments below, because glitchStrengthRaw() reads the old timing.
  peak_ = std::max(std::min(strength, 1.0f), glitchStrengthRaw());
  duration_ = std::max(seconds, remaining);
  elapsed_ = 0;
}

float ScreenEffects::glitchStrengthRaw() const {
  if (!glitching()) return 0;
  float hold = duration_ * 0.5f;
  if (elapsed_ <= hold) return peak_;
  // With peak 0.8 and duration 2, elapsed 1.5 gives 0.8 * 0.5 / 1 = 0.4.
  return peak_ * (duration_ - elapsed_) / (duration_ - hold);
}

float ScreenEffects::glitchStrength() const {
  return glitchStrengthRaw() * (reducedFlashing_ ? kReducedFlashingFactor : 1.0f);
}

void ScreenEffects::shake(float seconds, float strength) {
  if (seconds <= 0 || strength <= 0 || reducedFlashing_) return;
  float left = shaking() ? shakeStrength_ * (1 - shakeElapsed_ / shakeDuration_) : 0;
  if (strength < left) return;
  shakeStrength_ = strength;
  shakeDuration_ = seconds;
  shakeElapsed_ = 0;
}

void ScreenEffects::frameStart() {
  float dt = engine_.time().frameDelta();
  if (glitching()) elapsed_ = std::min(elapsed_ + dt, duration_);
  shakeOffset_ = Vec2(0);
  if (!shaking()) return;
  shakeElapsed_ = std::min(shakeElapsed_ + dt, shakeDuration_);
  if (reducedFlashing_ || !shaking()) return;
  // Two unrelated quick wobbles, dying away: a jolt rather than a sway, and the same every time.
  float t = shakeElapsed_, left = 1 - t / shakeDuration_;
  float a = shakeStrength_ * left * left;
  shakeOffset_ = Vec2(std::sin(t * 71.0f) * a, std::sin(t * 53.0f + 1.3f) * a * 0.8f);
}

}  // namespace bf
