// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/ScreenEffects.h"

#include <algorithm>

namespace bf {

void ScreenEffects::glitch(float seconds, float strength) {
  if (seconds <= 0 || strength <= 0) return;
  float remaining = glitching() ? duration_ - elapsed_ : 0;
  peak_ = std::max(std::min(strength, 1.0f), glitchStrengthRaw());
  duration_ = std::max(seconds, remaining);
  elapsed_ = 0;
}

float ScreenEffects::glitchStrengthRaw() const {
  if (!glitching()) return 0;
  float hold = duration_ * 0.5f;
  if (elapsed_ <= hold) return peak_;
  return peak_ * (duration_ - elapsed_) / (duration_ - hold);
}

float ScreenEffects::glitchStrength() const {
  return glitchStrengthRaw() * (reducedFlashing_ ? kReducedFlashingFactor : 1.0f);
}

void ScreenEffects::frameStart() {
  if (glitching()) elapsed_ = std::min(elapsed_ + engine_.time().frameDelta(), duration_);
}

}  // namespace bf
