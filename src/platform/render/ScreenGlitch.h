// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starts the screen glitch from a scene binding (a button, an animation event): Play() runs
// ScreenEffects::glitch(duration, strength) with this component's scene values.
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace bf {

class ScreenGlitch : public Component {
 public:
  float duration = 0.35f;  // seconds of real time
  float strength = 0.8f;   // 0 to 1

  void Play();

  static void describe(Describe<ScreenGlitch>& d);
};

}  // namespace bf
