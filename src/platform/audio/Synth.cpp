// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Dsp.h"

namespace bf::synth {

namespace {

constexpr float kSilence = 1.0f / 65536;  // below half a 16-bit step
constexpr double kCutFade = 0.003;        // seconds of fade where a recipe's length cuts a sound short
constexpr size_t kControlStep = 16;       // samples between pitch updates
constexpr size_t kPiece = 4096;           // frames of a music loop made at a time

size_t toFrames(double seconds) {
  return size_t(std::llround(seconds * kSampleRate));
}

double noteEnd(const Layer& l, const Note& n) {
  return n.start + envelopeLength(l.env, n.gate);
}

double tailOf(const std::vector<Effect>& fx) {
  double t = 0;
  for (const Effect& e : fx) t += effectTail(e);
  return std::min(t, 4.0);
}

double frequencyAt(const Layer& l, const Note& n, double t) {
  double f = n.freq;
  if (l.sweep.kind != Sweep::Kind::None && f > 0) {
    double span = l.sweep.time > 0 ? l.sweep.time : n.gate;
    double u = span > 0 ? std::min(1.0, t / span) : 1.0;
    double target =
        l.sweep.kind == Sweep::Kind::ToFrequency ? l.sweep.value : f * std::pow(2.0, l.sweep.value / 12);
    f = l.sweep.exponential ? f * std::pow(target / f, u) : f + (target - f) * u;
  }
  if (l.vibrato.depth > 0)
    f *= std::pow(2.0, l.vibrato.depth * std::sin(2 * 3.14159265358979323846 * l.vibrato.rate * t) / 12);
  return f;
}

// A note as it sounds through its layer, rendered a piece of the buffer at a time.
class Voice {
 public:
  // Takes the layer's noise where the notes before this one left it, and leaves it where this one ends: a
  // layer's notes draw from one sequence, in order.
  Voice(const Layer& l, const Note& n, size_t work, Noise& layerNoise)
      : l_(&l),
        n_(&n),
        first_(toFrames(n.start)),
        end_(std::min(work, first_ + toFrames(envelopeLength(l.env, n.gate)))),
        steady_(l.sweep.kind == Sweep::Kind::None && l.vibrato.depth <= 0),
        level_(n.velocity * l.gain),
        f_(n.freq),
        noise_(layerNoise),
        at_(first_) {
    held_ = noise_.next();
    if (l.wave != Wave::Noise) {
      layerNoise = noise_;
      return;
    }
    Voice dry = *this;
    dry.run<false>(nullptr, 0, end_);
    layerNoise = dry.noise_;
  }

  // Adds the note's samples from where it stands up to frame `to` into `out`, whose first sample is frame
  // `base`.
  void renderInto(float* out, size_t base, size_t to) { run<true>(out, base, to); }

 private:
  template <bool kSound>
  void run(float* out, size_t base, size_t to) {
    const size_t stop = std::min(to, end_);
    for (size_t i = at_; i < stop; ++i) {
      double t = double(i - first_) / kSampleRate;
      // Glides and vibrato move the pitch at a control rate: a 16-sample step is far too short to hear.
      if (!steady_ && (i - first_) % kControlStep == 0) f_ = frequencyAt(*l_, *n_, t);
      if constexpr (kSound) {
        float v = l_->wave == Wave::Noise ? held_ : oscillator(l_->wave, phase_, l_->duty);
        out[i - base] += v * envelopeAt(l_->env, t, n_->gate) * level_;
      }
      phase_ += f_ / kSampleRate;
      const bool wrapped = phase_ >= 1;
      if (wrapped) phase_ -= std::floor(phase_);
      if (l_->wave == Wave::Noise && (f_ <= 0 || wrapped)) held_ = noise_.next();
    }
    at_ = std::max(at_, stop);
  }

  const Layer* l_;
  const Note* n_;
  size_t first_, end_;
  bool steady_;
  float level_;
  double phase_ = 0;
  double f_;
  float held_ = 0;
  Noise noise_;
  size_t at_;
};

size_t workFrames(const Recipe& r) {
  double contentEnd = 0;
  for (const Layer& l : r.layers)
    for (const Note& n : l.notes) contentEnd = std::max(contentEnd, noteEnd(l, n) + tailOf(l.effects));
  const double ringing = contentEnd + tailOf(r.effects);
  return std::max(toFrames(r.seconds), toFrames(ringing)) + 1;
}

// Mixes the recipe's `work` frames `piece` frames at a time into mix[c][0, piece): each channel's finished
// mix (effects and gain applied) is handed to take(first frame, frames) before the next piece overwrites it.
// The samples are the same whatever the piece's length: each layer's notes and every effect carry their state
// from one piece to the next.
template <class Take>
void mixInPieces(const Recipe& r, size_t work, size_t piece, std::vector<float> (&mix)[2], Take take) {
  const int chans = r.channels;
  struct LayerState {
    std::vector<Voice> voices;
    std::vector<EffectState> effects;
  };
  std::vector<LayerState> layers(r.layers.size());
  for (size_t li = 0; li < r.layers.size(); ++li) {
    const Layer& l = r.layers[li];
    Noise noise(r.seed + 1013904223u * uint32_t(li + 1));
    layers[li].voices.reserve(l.notes.size());
    for (const Note& n : l.notes) layers[li].voices.emplace_back(l, n, work, noise);
    layers[li].effects.resize(l.effects.size());
  }
  std::vector<EffectState> master[2];
  for (int c = 0; c < chans; ++c) {
    mix[c].assign(piece, 0.0f);
    master[c].resize(r.effects.size());
  }
  std::vector<float> layerBuf(piece);
  for (size_t from = 0; from < work; from += piece) {
    const size_t n = std::min(piece, work - from);
    for (int c = 0; c < chans; ++c) std::fill_n(mix[c].begin(), n, 0.0f);
    for (size_t li = 0; li < r.layers.size(); ++li) {
      const Layer& l = r.layers[li];
      std::fill_n(layerBuf.begin(), n, 0.0f);
      for (Voice& v : layers[li].voices) v.renderInto(layerBuf.data(), from, from + n);
      for (size_t e = 0; e < l.effects.size(); ++e)
        applyEffect(l.effects[e], layers[li].effects[e], layerBuf.data(), n);
      // Balance rather than constant power: a centred layer keeps its full level on both sides.
      const float left = chans == 2 ? std::min(1.0f, 1 - l.pan) : 1.0f;
      const float right = std::min(1.0f, 1 + l.pan);
      for (size_t i = 0; i < n; ++i) {
        mix[0][i] += layerBuf[i] * left;
        if (chans == 2) mix[1][i] += layerBuf[i] * right;
      }
    }
    for (int c = 0; c < chans; ++c) {
      for (size_t e = 0; e < r.effects.size(); ++e) applyEffect(r.effects[e], master[c][e], mix[c].data(), n);
      for (size_t i = 0; i < n; ++i) mix[c][i] *= r.gain;
    }
    take(from, n);
  }
}

// The mix of each channel, `frames` long (the buffers may run longer).
struct Planar {
  int channels = 1;
  size_t frames = 0;
  std::vector<float> mix[2];
};

// The whole clip in one piece: what a clip that is cut short or dies away needs, as its end is found from
// the samples past it.
Planar renderPlanar(const Recipe& r) {
  const size_t work = workFrames(r);
  const int chans = r.channels;
  Planar out;
  out.channels = chans;
  mixInPieces(r, work, work, out.mix, [](size_t, size_t) {});
  std::vector<float>* mix = out.mix;

  size_t frames = 0;
  if (r.loop) {
    // What rings past the loop's end (releases, echoes) is heard again at its start when the loop comes
    // round.
    frames = toFrames(r.seconds);
    for (int c = 0; c < chans; ++c) {
      for (size_t i = frames; i < work; ++i) mix[c][i % frames] += mix[c][i];
      mix[c].resize(frames);
    }
  } else if (r.seconds > 0) {
    frames = std::min(work, toFrames(r.seconds));
    size_t fade = std::min(frames, toFrames(kCutFade));
    for (int c = 0; c < chans; ++c) {
      bool cut = false;
      for (size_t i = frames; i < work && !cut; ++i) cut = std::abs(mix[c][i]) > kSilence;
      if (cut)
        for (size_t i = 0; i < fade; ++i) mix[c][frames - 1 - i] *= float(i) / float(fade);
    }
  } else {
    for (int c = 0; c < chans; ++c)
      for (size_t i = work; i > frames; --i)
        if (std::abs(mix[c][i - 1]) > kSilence) {
          frames = i;
          break;
        }
    frames = std::max<size_t>(frames, 1);
  }

  out.frames = frames;
  return out;
}

int16_t pcm16(float sample) {
  // Rounded half away from zero, as lround does, but inline: a float plus a half is exact in a double.
  double v = double(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
  return int16_t(v < 0 ? v - 0.5 : v + 0.5);
}

}  // namespace

Rendered render(const Recipe& r) {
  Planar p = renderPlanar(r);
  Rendered out;
  out.channels = p.channels;
  if (p.channels == 1) {
    p.mix[0].resize(p.frames);
    out.samples = std::move(p.mix[0]);
    return out;
  }
  out.samples.resize(p.frames * size_t(p.channels));
  for (size_t i = 0; i < p.frames; ++i)
    for (int c = 0; c < p.channels; ++c) out.samples[i * size_t(p.channels) + size_t(c)] = p.mix[c][i];
  return out;
}

std::vector<int16_t> renderPcm16(const Recipe& r) {
  if (r.loop && r.seconds > 0) {
    // A music loop is made in pieces straight into its 16-bit samples: whole-length float buffers of it would
    // be several times the clip. Only its opening stays in floats until the end, where what rings past the
    // loop's end is added to it as the loop comes round.
    const size_t work = workFrames(r);
    const size_t frames = toFrames(r.seconds);
    const size_t chans = size_t(r.channels);
    const size_t opening = std::min(frames, work - frames);
    std::vector<float> head[2];
    for (size_t c = 0; c < chans; ++c) head[c].resize(opening);
    std::vector<int16_t> out(frames * chans);
    std::vector<float> mix[2];
    mixInPieces(r, work, kPiece, mix, [&](size_t from, size_t n) {
      for (size_t c = 0; c < chans; ++c)
        for (size_t k = 0; k < n; ++k) {
          const size_t i = from + k;
          if (i < opening)
            head[c][i] = mix[c][k];
          else if (i < frames)
            out[i * chans + c] = pcm16(mix[c][k]);
          else
            head[c][i % frames] += mix[c][k];
        }
    });
    for (size_t c = 0; c < chans; ++c)
      for (size_t i = 0; i < opening; ++i) out[i * chans + c] = pcm16(head[c][i]);
    return out;
  }
  // Straight from the channels' mixes: an interleaved float copy would be the clip's largest buffer.
  Planar p = renderPlanar(r);
  std::vector<int16_t> out(p.frames * size_t(p.channels));
  for (size_t i = 0; i < p.frames; ++i)
    for (int c = 0; c < p.channels; ++c) out[i * size_t(p.channels) + size_t(c)] = pcm16(p.mix[c][i]);
  return out;
}

size_t fixedFrames(const Recipe& r) {
  return r.seconds > 0 ? toFrames(r.seconds) : 0;
}

}  // namespace bf::synth
