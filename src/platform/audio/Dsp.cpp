// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/Dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace bf::synth {

float oscillator(Wave w, double phase, float duty) {
  switch (w) {
    case Wave::Sine:
      return float(std::sin(2 * std::numbers::pi * phase));
    case Wave::Square:
      // A pulse with no DC: the shorter part of the cycle reaches full scale, the longer part just balances
      // it.
      if (duty <= 0.5f) return phase < duty ? 1.0f : -duty / (1 - duty);
      // A duty of 0.75 gives 1/3 for three quarters of the cycle and -1 for the rest, which
      // averages to 0.
      return phase < duty ? (1 - duty) / duty : -1.0f;
    case Wave::Saw:
      return float(2 * phase - 1);
    case Wave::Triangle:
      return float(4 * std::abs(phase - 0.5) - 1);
    case Wave::Noise:
      break;
  }
  return 0;
}

namespace {

float heldLevel(const Envelope& e, double t) {
  // An attack of 0 never enters this branch, so there is no division by zero; the decay below
  // works the same way.
  if (t < e.attack) return float(t / e.attack);
  t -= e.attack;
  if (t < e.decay) return float(1 - (1 - e.sustain) * (t / e.decay));
  return e.sustain;
}

void crush(const Effect& fx, EffectState& st, float* s, size_t n) {
  // Bits: a mid-tread quantiser, so silence stays silent. Rate: each sample is held until the slower clock
  // ticks.
  const float steps = float(1 << (fx.bits - 1));
  const double tick = fx.rate > 0 ? fx.rate / kSampleRate : 1.0;
  double clock = st.clock;
  float held = st.held;
  for (size_t i = 0; i < n; ++i) {
    if (clock >= 1.0) {
      clock -= 1.0;
      held = fx.bits < 16 ? std::round(s[i] * steps) / steps : s[i];
    }
    clock += tick;
    s[i] = held;
  }
  st.clock = clock;
  st.held = held;
}

void echo(const Effect& fx, EffectState& st, float* s, size_t n) {
  std::vector<float>& line = st.line;
  if (line.empty()) line.assign(std::max<size_t>(1, size_t(std::lround(fx.delay * kSampleRate))), 0.0f);
  const size_t d = line.size();
  size_t pos = st.pos;
  for (size_t i = 0; i < n; ++i) {
    float delayed = line[pos];
    line[pos] = s[i] + fx.feedback * delayed;
    s[i] += fx.mix * delayed;
    pos = pos + 1 == d ? 0 : pos + 1;
  }
  st.pos = pos;
}

void onePole(const Effect& fx, EffectState& st, float* s, size_t n, bool high) {
  const float a = float(1 - std::exp(-2 * std::numbers::pi * fx.cutoff / kSampleRate));
  float low = st.low;
  for (size_t i = 0; i < n; ++i) {
    low += a * (s[i] - low);
    s[i] = high ? s[i] - low : low;
  }
  st.low = low;
}

void chop(const Effect& fx, const EffectState& st, float* s, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    double cycle = double(st.done + i) * fx.rate / kSampleRate;
    if (cycle - std::floor(cycle) >= fx.duty) s[i] = 0;
  }
}

void drive(const Effect& fx, float* s, size_t n) {
  // Scales the curve so that an input of 1 still comes out as 1.
  const float norm = 1.0f / std::tanh(fx.amount);
  for (size_t i = 0; i < n; ++i) s[i] = std::tanh(fx.amount * s[i]) * norm;
}

}  // namespace

float envelopeAt(const Envelope& e, double t, double gate) {
  if (t < 0) return 0;
  if (t <= gate) return heldLevel(e, t);
  double r = t - gate;
  if (r >= e.release) return 0;
  // The fade starts from the level reached at the gate, so a note let go during its attack does
  // not jump. With attack 0.1, gate 0.05 and release 0.2, the level at 0.15 s is 0.5 × 0.5 = 0.25.
  return heldLevel(e, gate) * float(1 - r / e.release);
}

void applyEffect(const Effect& fx, EffectState& st, float* samples, size_t n) {
  switch (fx.kind) {
    case Effect::Kind::Crush:
      crush(fx, st, samples, n);
      break;
    case Effect::Kind::Echo:
      echo(fx, st, samples, n);
      break;
    case Effect::Kind::Lowpass:
      onePole(fx, st, samples, n, false);
      break;
    case Effect::Kind::Highpass:
      onePole(fx, st, samples, n, true);
      break;
    case Effect::Kind::Chop:
      chop(fx, st, samples, n);
      break;
    case Effect::Kind::Drive:
      drive(fx, samples, n);
      break;
  }
  st.done += n;
}

double effectTail(const Effect& fx) {
  if (fx.kind != Effect::Kind::Echo) return 0;
  // Repeats until the echo has fallen below -60 dB.
  double repeats = fx.feedback > 0.001 ? std::ceil(std::log(0.001) / std::log(fx.feedback)) : 1;
  return std::min(4.0, fx.delay * repeats);
}

}  // namespace bf::synth
