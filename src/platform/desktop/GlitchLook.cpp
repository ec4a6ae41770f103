// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/GlitchLook.h"

#include <algorithm>
#include <cmath>

namespace bf {

GlitchLook glitchLook(float strength, float seconds, bool reducedFlashing) {
  GlitchLook g;
  float s = std::clamp(strength, 0.0f, 1.0f);
  // Written as a negation so that NaN also gives the all-zero, invisible look.
  if (!(s > 0)) return g;
  float slicesPerSecond = reducedFlashing ? 6.0f : 20.0f;
  // At 0.12 s this is pattern 2 normally, and still pattern 0 with reduced flashing.
  g.slice = std::floor(std::max(seconds, 0.0f) * slicesPerSecond);
  g.split = 0.004f + 0.014f * s;
  g.blockChance = 0.08f + 0.32f * s;
  g.blockShift = 0.01f + 0.07f * s;
  if (!reducedFlashing) {
    g.scanlines = 0.3f * s;
    g.flicker = 0.45f * s;
    g.invert = 0.12f * s;
  }
  return g;
}

}  // namespace bf
