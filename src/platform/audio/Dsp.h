// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The synthesizer's building blocks: oscillators, seeded noise, the envelope, and the effects that run over a
// mono buffer, whole or piece by piece. Samples are floats, nominally -1 to 1, at kSampleRate.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/Recipe.h"

namespace bf::synth {

// A small, fast xorshift generator: the same seed always gives the same noise, on every machine.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
    if (state_ == 0) state_ = 0x1234567u;
  }
  // A value in [-1, 1).
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(double(state_) / 2147483648.0 - 1.0);
  }

 private:
  uint32_t state_;
};

// One cycle of a pitched wave at `phase` in [0, 1). Noise is not pitched and has no shape here.
float oscillator(Wave w, double phase, float duty);

// The envelope's level `t` seconds after the note began, for a note held `gate` seconds.
float envelopeAt(const Envelope& e, double t, double gate);

// How long an envelope sounds for a note held `gate` seconds.
inline double envelopeLength(const Envelope& e, double gate) {
  return gate + e.release;
}

// Where an effect stands between one piece of a buffer and the next: run over the pieces in order with the
// same state, an effect gives what it gives over the whole buffer at once.
struct EffectState {
  double clock = 1.0;  // crush: the slower clock, and the sample it holds
  float held = 0;
  std::vector<float> line;  // echo: the delay line and where it is read
  size_t pos = 0;
  float low = 0;    // the filters' low-passed level
  size_t done = 0;  // samples already run through (chop's cycles count from the clip's start)
};

// Runs one effect over the next `n` samples of a buffer in place.
void applyEffect(const Effect& fx, EffectState& st, float* samples, size_t n);

// How long an effect keeps sounding after its input has stopped (echo), in seconds; capped.
double effectTail(const Effect& fx);

}  // namespace bf::synth
