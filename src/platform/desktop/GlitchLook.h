// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the glitch post-effect draws for a given strength: pure numbers the shader takes. Reduced flashing
// keeps the tearing and the colour split but draws no flicker, no inverted frames and no scanline flashes,
// and changes its pattern less often.
namespace bf {

struct GlitchLook {
  float slice = 0;        // pattern number: a new one every 1/slicesPerSecond of a second
  float split = 0;        // colour channels pulled apart, fraction of the width
  float blockChance = 0;  // share of blocks torn sideways
  float blockShift = 0;   // how far a torn block moves, fraction of the width
  float scanlines = 0;    // darkening of every other line
  float flicker = 0;      // brightness jitter
  float invert = 0;       // chance that a pattern is drawn inverted
  bool visible() const { return split > 0 || blockChance > 0; }
};

// `strength` 0 to 1 as ScreenEffects gives it (reduced flashing already applied to it), `seconds` since the
// glitch began.
GlitchLook glitchLook(float strength, float seconds, bool reducedFlashing);

}  // namespace bf
