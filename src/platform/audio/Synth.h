// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The synthesizer: renders a recipe into PCM at kSampleRate. Pure and deterministic: the same recipe gives
// the same samples, bit for bit, every time.
#include <cstdint>
#include <vector>

#include "platform/audio/Recipe.h"

namespace bf::synth {

// Interleaved float samples (one per channel per frame), before conversion to 16 bits.
struct Rendered {
  int channels = 1;
  std::vector<float> samples;
  size_t frames() const { return samples.size() / size_t(channels); }
  double seconds() const { return double(frames()) / kSampleRate; }
};

Rendered render(const Recipe& r);

// The frames render(r) gives when the recipe sets the length (a loop, or a clip cut at its `seconds`), known
// without rendering; 0 for a clip that lasts until it has died away, whose length only rendering tells.
size_t fixedFrames(const Recipe& r);

// render(r) as interleaved 16-bit samples, clipped at full scale: the same samples, made without holding the
// interleaved float copy.
std::vector<int16_t> renderPcm16(const Recipe& r);

}  // namespace bf::synth
