// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Full-screen effects the game can start: a glitch post-effect for a moment (tearing, colour split, noise).
//
// glitch(seconds, strength) holds `strength` (0 to 1) for the first half of `seconds` of real time, then
// fades it to 0; a glitch started while another runs keeps the stronger peak and the later end. With reduced
// flashing on, the strength is cut to kReducedFlashingFactor of itself and the desktop draws no flicker or
// colour inversion, only the tearing. The desktop backend reads glitchStrength() and glitchTime() every
// frame.
#include "platform/core/Engine.h"

namespace bf {

class ScreenEffects : public System {
 public:
  static constexpr float kReducedFlashingFactor = 0.3f;

  explicit ScreenEffects(Engine& engine) : engine_(engine) {}

  // Ignored when `seconds` or `strength` is 0 or less; strength above 1 counts as 1.
  void glitch(float seconds, float strength);
  // The strength to draw now, reduced flashing included; 0 when no glitch runs.
  float glitchStrength() const;
  // Seconds of real time since the running glitch began: drives the glitch pattern.
  float glitchTime() const { return elapsed_; }
  bool glitching() const { return elapsed_ < duration_; }

  bool reducedFlashing() const { return reducedFlashing_; }
  void setReducedFlashing(bool on) { reducedFlashing_ = on; }

  void frameStart() override;

 private:
  float glitchStrengthRaw() const;
  Engine& engine_;
  float duration_ = 0;
  float elapsed_ = 0;
  float peak_ = 0;
  bool reducedFlashing_ = false;
};

}  // namespace bf
