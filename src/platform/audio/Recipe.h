// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sound recipe: what the synthesizer plays to make one clip, read from assets/sounds/<name>.json. Layers of
// notes on one oscillator each (with envelope, pitch sweep, vibrato and effects) are mixed, then the mix's
// own effects run. Times are in seconds, frequencies in Hz, gains linear. See assets/sounds/README.md for the
// format.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/Result.h"

namespace bf::synth {

using json = nlohmann::json;

inline constexpr int kSampleRate = 44100;
inline constexpr double kMaxSeconds = 60;  // longest clip a recipe may ask for

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Linear attack to 1, linear decay to `sustain`, held while the note is down, linear release to 0.
struct Envelope {
  float attack = 0.002f;
  float decay = 0;
  float sustain = 1;  // level, 0 to 1
  float release = 0.01f;
};

// A glide of the note's frequency over `time` seconds (0: the note's whole length), then held.
struct Sweep {
  enum class Kind { None, ToFrequency, Semitones } kind = Kind::None;
  float value = 0;  // target Hz, or semitones relative to the note
  float time = 0;
  bool exponential = true;  // equal pitch steps per second rather than equal Hz
};

struct Vibrato {
  float rate = 0;   // Hz
  float depth = 0;  // semitones, peak
};

struct Effect {
  enum class Kind { Crush, Echo, Lowpass, Highpass, Chop, Drive } kind = Kind::Crush;
  int bits = 16;       // crush: amplitude steps are 2^bits
  float rate = 0;      // crush: held sample rate in Hz (0: full rate); chop: gate cycles per second
  float delay = 0;     // echo: seconds
  float feedback = 0;  // echo: 0 to 0.95
  float mix = 0;       // echo: wet level
  float cutoff = 0;    // lowpass / highpass: Hz
  float duty = 0.5f;   // chop: open part of each cycle
  float amount = 1;    // drive: gain before the soft clip
};

struct Note {
  double start = 0;  // seconds from the clip's start
  double gate = 0;   // seconds held before the release
  float freq = 0;    // Hz (noise: how often a new value is drawn; 0 draws every sample)
  float velocity = 1;
};

struct Layer {
  Wave wave = Wave::Sine;
  float duty = 0.5f;  // square: high part of the cycle
  Envelope env;
  Sweep sweep;
  Vibrato vibrato;
  float gain = 1;
  float pan = 0;  // -1 left to 1 right, for stereo recipes
  std::vector<Effect> effects;
  std::vector<Note> notes;
};

struct Recipe {
  int channels = 1;
  double seconds = 0;  // 0: until the sound has died away
  bool loop = false;   // a music loop: what rings past the end wraps round to the start
  uint32_t seed = 1;   // noise is drawn from this, so a recipe always gives the same samples
  float gain = 1;
  std::vector<Layer> layers;
  std::vector<Effect> effects;  // on the mix
};

// Reads and checks a recipe. Errors name the place in the recipe ("layers[2].env.attack: ...").
Result<Recipe> parseRecipe(const json& j);

// A note name such as "A4" (440 Hz), "C#3" or "Eb2", or nothing when the text is not one.
bool noteFrequency(std::string_view name, float& hz);

}  // namespace bf::synth
