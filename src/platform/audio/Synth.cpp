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

void renderNote(const Layer& l, const Note& n, Noise& noise, std::vector<float>& out) {
  const size_t first = toFrames(n.start);
  const size_t end = std::min(out.size(), first + toFrames(envelopeLength(l.env, n.gate)));
  const bool steadyPitch = l.sweep.kind == Sweep::Kind::None && l.vibrato.depth <= 0;
  const float level = n.velocity * l.gain;
  double phase = 0;
  double f = n.freq;
  float held = noise.next();
  for (size_t i = first; i < end; ++i) {
    double t = double(i - first) / kSampleRate;
    // Glides and vibrato move the pitch at a control rate: a 16-sample step is far too short to hear.
    if (!steadyPitch && (i - first) % kControlStep == 0) f = frequencyAt(l, n, t);
    float v = l.wave == Wave::Noise ? held : oscillator(l.wave, phase, l.duty);
    out[i] += v * envelopeAt(l.env, t, n.gate) * level;
    phase += f / kSampleRate;
    const bool wrapped = phase >= 1;
    if (wrapped) phase -= std::floor(phase);
    if (l.wave == Wave::Noise && (f <= 0 || wrapped)) held = noise.next();
  }
}

// The mix of each channel, `frames` long (the buffers may run longer).
struct Planar {
  int channels = 1;
  size_t frames = 0;
  std::vector<float> mix[2];
};

Planar renderPlanar(const Recipe& r) {
  double contentEnd = 0;
  for (const Layer& l : r.layers)
    for (const Note& n : l.notes) contentEnd = std::max(contentEnd, noteEnd(l, n) + tailOf(l.effects));
  const double ringing = contentEnd + tailOf(r.effects);
  const size_t work = std::max(toFrames(r.seconds), toFrames(ringing)) + 1;

  const int chans = r.channels;
  Planar out;
  out.channels = chans;
  std::vector<float>* mix = out.mix;
  for (int c = 0; c < chans; ++c) mix[c].assign(work, 0.0f);
  // Music runs to a few megabytes a buffer: the layer's buffer goes as soon as the layers are mixed, so that
  // making a clip never holds more than one float buffer of its length beside its channels' mixes.
  std::vector<float> layerBuf(work);
  for (size_t li = 0; li < r.layers.size(); ++li) {
    const Layer& l = r.layers[li];
    std::fill(layerBuf.begin(), layerBuf.end(), 0.0f);
    Noise noise(r.seed + 1013904223u * uint32_t(li + 1));
    for (const Note& n : l.notes) renderNote(l, n, noise, layerBuf);
    for (const Effect& fx : l.effects) applyEffect(fx, layerBuf.data(), work);
    // Balance rather than constant power: a centred layer keeps its full level on both sides.
    const float left = chans == 2 ? std::min(1.0f, 1 - l.pan) : 1.0f;
    const float right = std::min(1.0f, 1 + l.pan);
    for (size_t i = 0; i < work; ++i) {
      mix[0][i] += layerBuf[i] * left;
      if (chans == 2) mix[1][i] += layerBuf[i] * right;
    }
  }
  layerBuf = {};
  for (int c = 0; c < chans; ++c) {
    for (const Effect& fx : r.effects) applyEffect(fx, mix[c].data(), work);
    for (float& s : mix[c]) s *= r.gain;
  }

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
  // Straight from the channels' mixes: an interleaved float copy of a music loop would be its largest buffer.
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
