// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Full-screen effects the game can start: a glitch post-effect for a moment (tearing, colour split, noise),
// and a shake of the view.
//
// glitch(seconds, strength) holds `strength` (0 to 1) for the first half of `seconds` of real time, then
// fades it to 0; a glitch started while another runs keeps the stronger peak and the later end. With reduced
// flashing on, the strength is cut to kReducedFlashingFactor of itself and the desktop draws no flicker or
// colour inversion, only the tearing. The desktop backend reads glitchStrength() and glitchTime() every
// frame.
//
// shake(seconds, strength) jolts the view by up to `strength` world units, dying away over `seconds` of real
// time; a shake started while another runs keeps the stronger. The camera object itself never moves (the
// desktop adds shakeOffset() to the view it draws), so nothing the game reads changes. With reduced flashing
// on there is no shake at all: the option stands for a calm screen, and a jolt is what it keeps away.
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

  // Ignored when `seconds` or `strength` is 0 or less, and with reduced flashing on.
  void shake(float seconds, float strength);
  // How far the view is moved now, in world units across the screen (x) and up it (y); 0 when still.
  Vec2 shakeOffset() const { return shakeOffset_; }
  bool shaking() const { return shakeElapsed_ < shakeDuration_; }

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
  float shakeDuration_ = 0;
  float shakeElapsed_ = 0;
  float shakeStrength_ = 0;
  Vec2 shakeOffset_{0};
};

}  // namespace bf
