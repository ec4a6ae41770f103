// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/audio/Synth.h"

namespace bf::synth {
namespace {

// A parse error fails the test without stopping it; the caller carries on with a default Rendered.
Rendered renderJson(const char* text) {
  auto r = parseRecipe(json::parse(text));
  EXPECT_TRUE(r.ok()) << r.error();
  return r.ok() ? render(r.value()) : Rendered{};
}

// Channel `ch` of frames [from, to) seconds.
std::vector<float> slice(const Rendered& out, double from, double to, int ch = 0) {
  // Samples are interleaved, so channel ch of frame i sits at i * channels + ch. The end is capped
  // at the clip's length, and a start past it gives an empty slice, whose peak is 0.
  std::vector<float> s;
  size_t a = size_t(from * kSampleRate), b = std::min(out.frames(), size_t(to * kSampleRate));
  for (size_t i = a; i < b; ++i) s.push_back(out.samples[i * size_t(out.channels) + size_t(ch)]);
  return s;
}

// Upward zero crossings per second: the pitch of a plain wave.
double pitch(const std::vector<float>& s) {
  int ups = 0;
  // Zero counts as the upper side, so a wave that lands exactly on 0 is counted once. One crossing
  // more or less shifts the result by 1 / duration: 20 Hz for a 0.05 s slice, which sets how tight
  // a test's tolerance can be.
  for (size_t i = 1; i < s.size(); ++i) ups += s[i - 1] < 0 && s[i] >= 0;
  return ups * double(kSampleRate) / double(s.size());
}

float peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

TEST(AudioSynth, SameRecipeGivesTheSameSamplesAndTheSeedChangesTheNoise) {
  const char* recipe = R"({"seed": 7, "tempo": 240, "seconds": 0.7, "layers": [
      {"wave": "noise", "freq": 3000, "length": 0.2, "env": {"decay": 0.1, "sustain": 0.5}},
      {"wave": "square", "pattern": "A4 c5 - E5", "vibrato": {"rate": 9, "depth": 1}},
      {"wave": "saw", "freq": 200, "sweep": {"to": 50}, "length": 0.3}],
    "effects": [{"type": "crush", "bits": 5, "rate": 8000}, {"type": "echo", "delay": 0.05}]})";
  Rendered a = renderJson(recipe), b = renderJson(recipe);
  // Two empty renders would also compare equal.
  ASSERT_GT(a.frames(), 0u);
  EXPECT_EQ(a.samples, b.samples);

  json other = json::parse(recipe);
  other["seed"] = 8;
  Rendered c = render(parseRecipe(other).value());
  // Equal lengths mean the difference below lies in the sample values.
  ASSERT_EQ(c.frames(), a.frames());
  EXPECT_NE(c.samples, a.samples);
}

// The 16-bit samples a clip is made of are the float render's, interleaved alike, clipped at full scale and
// rounded half away from zero: a mono clip driven past full scale, a panned stereo one, stereo loops whose
// tails wrap round to their start.
TEST(AudioSynth, SixteenBitSamplesAreTheFloatRenderRounded) {
  const char* recipes[] = {
      R"({"seconds": 0.3, "gain": 3, "layers": [{"wave": "square", "freq": 220, "length": 0.25}]})",
      R"({"channels": 2, "seconds": 0.3, "layers": [{"wave": "saw", "freq": 330, "length": 0.2, "pan": -0.6},
          {"wave": "sine", "freq": 500, "length": 0.3, "pan": 0.8}]})",
      R"({"channels": 2, "loop": true, "tempo": 240, "bars": 1, "layers": [{"wave": "triangle",
          "pattern": "A4 - c5 E5"}], "effects": [{"type": "echo", "delay": 0.2}]})",
      // A loop is made in pieces: every effect and a pitched noise layer carry their state across them.
      R"({"channels": 2, "loop": true, "tempo": 240, "bars": 1, "layers": [
          {"wave": "noise", "pattern": "A4 c5 - E5", "sweep": {"semitones": 7}, "pan": 0.5,
           "effects": [{"type": "highpass", "cutoff": 1500}, {"type": "chop", "rate": 13, "duty": 0.6}]},
          {"wave": "square", "duty": 0.3, "vibrato": {"rate": 5, "depth": 0.3}, "pattern": "E4 - G4 A4",
           "effects": [{"type": "crush", "bits": 6, "rate": 11000}, {"type": "lowpass", "cutoff": 3000}]},
          {"wave": "saw", "pattern": "A2 - - C3", "effects": [{"type": "drive", "amount": 2}]}],
          "effects": [{"type": "echo", "delay": 0.3, "feedback": 0.5, "mix": 0.4}]})",
  };
  for (const char* text : recipes) {
    SCOPED_TRACE(text);
    Recipe r = parseRecipe(json::parse(text)).value();
    Rendered floats = render(r);
    std::vector<int16_t> pcm = renderPcm16(r);
    ASSERT_EQ(pcm.size(), floats.samples.size());
    ASSERT_GT(pcm.size(), 0u);
    bool clipped = false;
    for (size_t i = 0; i < pcm.size(); ++i) {
      float f = floats.samples[i];
      clipped = clipped || std::abs(f) > 1;
      ASSERT_EQ(pcm[i], int16_t(std::lround(double(std::clamp(f, -1.0f, 1.0f) * 32767.0f)))) << i;
    }
    if (r.gain > 1) {
      EXPECT_TRUE(clipped);
    }
  }
}

// Each pitched wave at 441 Hz crosses zero upwards 441 times a second and stays within full scale.
TEST(AudioSynth, OscillatorsPlayTheirFrequency) {
  for (const char* wave : {"sine", "square", "saw", "triangle"}) {
    SCOPED_TRACE(wave);
    json r = {{"seconds", 1},
              {"layers",
               {{{"wave", wave}, {"freq", 441}, {"length", 1}, {"env", {{"attack", 0}, {"release", 0}}}}}}};
    Rendered out = render(parseRecipe(r).value());
    // 0.8 s of 441 Hz holds 352.8 cycles, so counting 352 or 353 crossings gives 440 or 441.25 Hz,
    // inside the tolerance of 2.
    auto s = slice(out, 0.1, 0.9);
    EXPECT_NEAR(pitch(s), 441, 2);
    EXPECT_NEAR(peak(s), 1.0f, 0.01f);
  }
}

TEST(AudioSynth, NoiseHeldAtAFrequencyChangesThatOftenAndWhiteNoiseEverySample) {
  // Indexes samples by frame number, which is right for one channel only.
  auto changes = [](const Rendered& out) {
    int n = 0;
    for (size_t i = 1; i < out.frames(); ++i) n += out.samples[i] != out.samples[i - 1];
    return n;
  };
  Rendered held = renderJson(
      R"({"seconds": 1, "layers": [{"wave": "noise", "freq": 1000, "length": 1, "env": {"attack": 0, "release": 0}}]})");
  EXPECT_NEAR(changes(held), 1000, 5);
  Rendered white = renderJson(
      R"({"seconds": 1, "layers": [{"wave": "noise", "length": 1, "env": {"attack": 0, "release": 0}}]})");
  EXPECT_GT(changes(white), kSampleRate * 9 / 10);
}

// Attack 0.1 s to full, decay 0.1 s to half, held to 0.4 s, released over 0.2 s, then nothing: the clip ends.
TEST(AudioSynth, EnvelopeShapesTheNoteAndTheClipEndsWhenItDies) {
  // With no "seconds" given, the length comes from the note: 0.4 s held plus 0.2 s release is 0.6
  // s.
  Rendered out = renderJson(R"({"layers": [{"wave": "sine", "freq": 1000, "length": 0.4,
      "env": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}}]})");
  EXPECT_NEAR(out.seconds(), 0.6, 0.01);
  // The attack has climbed to 0.01 / 0.1 = 0.1 by the end of this slice.
  EXPECT_LT(peak(slice(out, 0, 0.01)), 0.11f);
  EXPECT_NEAR(peak(slice(out, 0.095, 0.105)), 1.0f, 0.03f);
  EXPECT_NEAR(peak(slice(out, 0.25, 0.4)), 0.5f, 0.01f);
  // Halfway through the release the level is 0.25. The slice's peak is at its start, about 0.275
  // at 0.49 s, hence the wider tolerance.
  EXPECT_NEAR(peak(slice(out, 0.49, 0.51)), 0.25f, 0.03f);
}

TEST(AudioSynth, PitchSweepsFollowTheirCurve) {
  // Halfway through its sweep, the exponential case is at 220 * 2 = 440 Hz and the linear one at
  // 220 + 660 / 2 = 550 Hz. Six of the twelve semitones give 220 * 2^0.5 = 311.1 Hz.
  struct Case {
    const char* what;
    const char* sweep;
    double at;   // seconds into the note
    double hz;   // pitch there
    double end;  // pitch at the end
  } cases[] = {
      {"exponential: equal pitch steps", R"({"to": 880, "time": 0.8})", 0.4, 440, 880},
      {"linear: equal Hz steps", R"({"to": 880, "time": 0.8, "curve": "linear"})", 0.4, 550, 880},
      {"in semitones, over half the note, then held", R"({"semitones": 12, "time": 0.5})", 0.25, 311.1, 440},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text =
        std::string(R"({"seconds": 1, "layers": [{"wave": "sine", "freq": 220, "length": 1, "sweep": )") +
        c.sweep + R"(, "env": {"attack": 0, "release": 0}}]})";
    Rendered out = renderJson(text.c_str());
    EXPECT_NEAR(pitch(slice(out, c.at - 0.025, c.at + 0.025)), c.hz, 25);
    EXPECT_NEAR(pitch(slice(out, 0.9, 1.0)), c.end, 15);
  }
}

TEST(AudioSynth, VibratoSwingsThePitchAroundTheNote) {
  Rendered out = renderJson(R"({"seconds": 1, "layers": [{"wave": "sine", "freq": 440, "length": 1,
      "vibrato": {"rate": 2, "depth": 12}, "env": {"attack": 0, "release": 0}}]})");
  // A 2 Hz swing of an octave: high a quarter cycle in, low three quarters in.
  EXPECT_NEAR(pitch(slice(out, 0.1, 0.15)), 880, 60);
  EXPECT_NEAR(pitch(slice(out, 0.35, 0.4)), 220, 30);
}

TEST(AudioSynth, BitCrushAndSampleRateReduction) {
  Rendered bits = renderJson(R"({"seconds": 0.5, "layers": [{"wave": "sine", "freq": 300, "length": 0.4}],
      "effects": [{"type": "crush", "bits": 3}]})");
  std::set<float> levels(bits.samples.begin(), bits.samples.end());
  EXPECT_LE(levels.size(), 9u);  // 2^3 steps and the top of the scale
  // The lower bound shows that the sine still reaches nearly all the steps.
  EXPECT_GE(levels.size(), 7u);

  Rendered rate = renderJson(R"({"seconds": 0.5, "layers": [{"wave": "saw", "freq": 300, "length": 0.4}],
      "effects": [{"type": "crush", "rate": 4410}]})");
  // Each value is held for ten samples.
  for (size_t i = 0; i + 10 < rate.frames(); i += 10)
    for (size_t k = 1; k < 10; ++k) ASSERT_EQ(rate.samples[i + k], rate.samples[i]) << "at sample " << i + k;
  // These samples lie in neighbouring held blocks, so a constant output would not pass.
  EXPECT_NE(rate.samples[100], rate.samples[110]);
}

TEST(AudioSynth, EchoRepeatsAfterItsDelayAndDiesAway) {
  Rendered out = renderJson(
      R"({"layers": [{"wave": "square", "freq": 2000, "length": 0.01, "env": {"attack": 0, "release": 0}}],
      "effects": [{"type": "echo", "delay": 0.1, "feedback": 0.5, "mix": 1}]})");
  EXPECT_NEAR(peak(slice(out, 0.0, 0.01)), 1.0f, 0.01f);
  EXPECT_LT(peak(slice(out, 0.02, 0.09)), 0.01f);
  // The first repeat is at full level because mix is 1; each later one is halved by the feedback.
  EXPECT_NEAR(peak(slice(out, 0.1, 0.11)), 1.0f, 0.01f);
  EXPECT_NEAR(peak(slice(out, 0.2, 0.21)), 0.5f, 0.01f);
  EXPECT_NEAR(peak(slice(out, 0.3, 0.31)), 0.25f, 0.01f);
  // The repeat at 1.7 s is down to 0.5^16, about half a 16-bit step, so the clip ends before 2 s.
  EXPECT_GT(out.seconds(), 0.9);  // rings until below half a 16-bit step
  EXPECT_LT(out.seconds(), 2.0);
}

// What sounds past a loop's end is heard at its start, so the loop joins without a gap; its length is exact.
TEST(AudioSynth, MusicLoopsWrapTheirTail) {
  // One bar at tempo 120 is four beats of 0.5 s. The note fills the last beat, 1.5 to 2.0 s, and
  // its 0.5 s release lands on 0 to 0.5 s of the loop, leaving silence until 1.5 s.
  Rendered out = renderJson(R"({"tempo": 120, "bars": 1, "loop": true, "channels": 2, "layers": [
      {"wave": "sine", "freq": 500, "step": 1, "pattern": ". . . A4", "env": {"release": 0.5}}]})");
  EXPECT_EQ(out.frames(), size_t(2 * kSampleRate));
  EXPECT_GT(peak(slice(out, 0.1, 0.2)), 0.2f);  // the last note's release, wrapped round
  EXPECT_LT(peak(slice(out, 0.6, 1.4)), 1e-6f);
  EXPECT_NEAR(peak(slice(out, 1.6, 1.9)), 1.0f, 0.01f);
}

TEST(AudioSynth, LengthCutsTheSoundWithAShortFade) {
  Rendered out = renderJson(R"({"seconds": 0.25, "layers": [{"wave": "square", "freq": 100, "length": 1}]})");
  EXPECT_EQ(out.frames(), size_t(0.25 * kSampleRate));
  // A square wave cut without a fade would end at full level, not at 0.
  EXPECT_EQ(out.samples.back(), 0.0f);
  EXPECT_NEAR(peak(slice(out, 0.1, 0.2)), 1.0f, 0.01f);
}

TEST(AudioSynth, PanPlacesALayerBetweenTheChannels) {
  Rendered out = renderJson(R"({"channels": 2, "seconds": 0.2, "layers": [
      {"wave": "sine", "freq": 300, "length": 0.2, "pan": -1},
      {"wave": "sine", "freq": 300, "length": 0.2, "pan": 0.5, "gain": 0.4}]})");
  // Both layers share frequency and phase, so their peaks add: 1.0 + 0.4 * 0.5 = 1.2. The render
  // keeps levels above 1; clipping is left to toPcm16.
  EXPECT_NEAR(peak(slice(out, 0.05, 0.15, 0)), 1.2f, 0.02f);  // all of the first, half of the second
  EXPECT_NEAR(peak(slice(out, 0.05, 0.15, 1)), 0.4f, 0.01f);  // the second only
}

}  // namespace
}  // namespace bf::synth
