// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/Recipe.h"

#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>

namespace bf::synth {

namespace {

// Thrown inside the reader only; parseRecipe turns it into an Error.
struct Bad {
  std::string message;
};

// Being noreturn, it can end a function that must give a value, as frequency and wave do.
[[noreturn]] void fail(const std::string& path, const std::string& what) {
  throw Bad{path + ": " + what};
}

std::string join(std::initializer_list<const char*> keys) {
  std::string out;
  for (const char* k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
  return out;
}

std::string at(const std::string& path, const std::string& key) {
  // The empty path is the recipe itself, so its keys read "tempo" and not ".tempo".
  return path.empty() ? key : path + "." + key;
}

// A recipe object with only the keys it may have, so that a misspelt key is an error instead of a silent
// default.
void allowOnly(const json& obj, const std::string& path, std::initializer_list<const char*> keys) {
  if (!obj.is_object()) fail(path.empty() ? "recipe" : path, "expected an object");
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    // A misspelt envelope key reads "layers[0].env.atack: unknown key (expected one of: attack,
    // decay, sustain, release)". A new key must be added to its reader's list or it is refused
    // here.
    if (!known) fail(at(path, it.key()), "unknown key (expected one of: " + join(keys) + ")");
  }
}

// Reads an optional number and checks it against lo and hi, both included. The default is returned
// unchecked, so a caller can pass one outside the range to mean "not given": tempo gives 0
// although a written tempo must be 20 to 400.
double number(const json& obj, const std::string& path, const char* key, double def, double lo, double hi) {
  if (!obj.contains(key)) return def;
  const json& v = obj[key];
  if (!v.is_number()) fail(at(path, key), "expected a number");
  double d = v.get<double>();
  // Written as a negation so that a NaN, which fails both comparisons, is refused as well.
  if (!(d >= lo && d <= hi)) {
    std::ostringstream s;
    s << "expected a number from " << lo << " to " << hi << ", got " << d;
    fail(at(path, key), s.str());
  }
  return d;
}

double required(const json& obj, const std::string& path, const char* key, double lo, double hi) {
  if (!obj.contains(key)) fail(at(path, key), "missing");
  // The default of 0 is never used, because the key is known to be there.
  return number(obj, path, key, 0, lo, hi);
}

// A frequency: Hz, or a note name.
float frequency(const json& v, const std::string& path) {
  if (v.is_number()) {
    double hz = v.get<double>();
    if (!(hz > 0 && hz <= 20000)) fail(path, "expected a frequency above 0 and at most 20000 Hz");
    return float(hz);
  }
  float hz = 0;
  // noteFrequency sets hz only when it succeeds; other text and other JSON types fall through to
  // the error.
  if (v.is_string() && noteFrequency(v.get<std::string>(), hz)) return hz;
  fail(path, "expected a frequency in Hz or a note name such as \"A4\", got " + v.dump());
}

Wave wave(const json& obj, const std::string& path) {
  if (!obj.contains("wave")) fail(at(path, "wave"), "missing");
  const json& v = obj["wave"];
  // A value that is not text is dumped, so that the error can show it: 5 is reported as unknown
  // wave "5".
  std::string w = v.is_string() ? v.get<std::string>() : v.dump();
  if (w == "sine") return Wave::Sine;
  if (w == "square") return Wave::Square;
  if (w == "saw") return Wave::Saw;
  if (w == "triangle") return Wave::Triangle;
  if (w == "noise") return Wave::Noise;
  fail(at(path, "wave"), "unknown wave \"" + w + "\" (sine, square, saw, triangle, noise)");
}

// Reads the optional "env" object. Each key left out keeps the default of Envelope, since the
// field's own value is passed as the default. Times are in seconds, from 0 to 30, and sustain is a
// level from 0 to 1.
Envelope envelope(const json& obj, const std::string& path) {
  Envelope e;
  if (!obj.contains("env")) return e;
  std::string p = at(path, "env");
  allowOnly(obj["env"], p, {"attack", "decay", "sustain", "release"});
  e.attack = float(number(obj["env"], p, "attack", e.attack, 0, 30));
  e.decay = float(number(obj["env"], p, "decay", e.decay, 0, 30));
  e.sustain = float(number(obj["env"], p, "sustain", e.sustain, 0, 1));
  e.release = float(number(obj["env"], p, "release", e.release, 0, 30));
  return e;
}

Sweep sweep(const json& obj, const std::string& path) {
  Sweep s;
  if (!obj.contains("sweep")) return s;
  std::string p = at(path, "sweep");
  const json& j = obj["sweep"];
  allowOnly(j, p, {"to", "semitones", "time", "curve"});
  // Equal answers mean that both keys or neither were given, and a sweep needs exactly one target.
  if (j.contains("to") == j.contains("semitones"))
    fail(p, "give either \"to\" (Hz or a note) or \"semitones\"");
  if (j.contains("to")) {
    s.kind = Sweep::Kind::ToFrequency;
    s.value = frequency(j["to"], at(p, "to"));
  } else {
    s.kind = Sweep::Kind::Semitones;
    s.value = float(number(j, p, "semitones", 0, -96, 96));
  }
  // The time may be 0, which is also what a sweep without "time" gets.
  s.time = float(number(j, p, "time", 0, 0, kMaxSeconds));
  if (j.contains("curve")) {
    const json& c = j["curve"];
    if (c == "exp")
      s.exponential = true;
    else if (c == "linear")
      s.exponential = false;
    else
      fail(at(p, "curve"), "expected \"exp\" or \"linear\"");
  }
  return s;
}

Vibrato vibrato(const json& obj, const std::string& path) {
  Vibrato v;
  if (!obj.contains("vibrato")) return v;
  std::string p = at(path, "vibrato");
  allowOnly(obj["vibrato"], p, {"rate", "depth"});
  // Rate and depth have no default: once "vibrato" is present, both must be written.
  v.rate = float(required(obj["vibrato"], p, "rate", 0, 50));
  v.depth = float(required(obj["vibrato"], p, "depth", 0, 24));
  return v;
}

// Reads one effect, choosing its allowed keys by "type", so that a key of another effect is an
// error. The limits also protect the signal code: drive's amount of at least 1 keeps its scaling
// finite, and an echo's feedback of at most 0.95 makes its repeats die away.
Effect effect(const json& j, const std::string& path) {
  Effect e;
  // The type is checked before allowOnly, because the list of allowed keys depends on it.
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    fail(path, "expected an object with a \"type\" (crush, echo, lowpass, highpass, chop, drive)");
  std::string type = j["type"].get<std::string>();
  if (type == "crush") {
    allowOnly(j, path, {"type", "bits", "rate"});
    if (!j.contains("bits") && !j.contains("rate")) fail(path, "a crush needs \"bits\", \"rate\" or both");
    e.kind = Effect::Kind::Crush;
    // number would accept 7.5 and the cast would cut it to 7, so fractions are refused first.
    if (j.contains("bits") && !j["bits"].is_number_integer())
      fail(at(path, "bits"), "expected a whole number");
    e.bits = int(number(j, path, "bits", 16, 1, 16));
    // The default 0 lies below the allowed range and tells crush to take every sample. The upper
    // limit keeps its clock from advancing more than one tick per sample.
    e.rate = float(number(j, path, "rate", 0, 100, kSampleRate));
  } else if (type == "echo") {
    allowOnly(j, path, {"type", "delay", "feedback", "mix"});
    e.kind = Effect::Kind::Echo;
    e.delay = float(required(j, path, "delay", 0.001, 2));
    e.feedback = float(number(j, path, "feedback", 0.3, 0, 0.95));
    e.mix = float(number(j, path, "mix", 0.3, 0, 1));
  } else if (type == "lowpass" || type == "highpass") {
    allowOnly(j, path, {"type", "cutoff"});
    e.kind = type == "lowpass" ? Effect::Kind::Lowpass : Effect::Kind::Highpass;
    e.cutoff = float(required(j, path, "cutoff", 10, 20000));
  } else if (type == "chop") {
    allowOnly(j, path, {"type", "rate", "duty"});
    e.kind = Effect::Kind::Chop;
    e.rate = float(required(j, path, "rate", 0.1, 200));
    e.duty = float(number(j, path, "duty", 0.5, 0.05, 0.95));
  } else if (type == "drive") {
    allowOnly(j, path, {"type", "amount"});
    e.kind = Effect::Kind::Drive;
    e.amount = float(required(j, path, "amount", 1, 50));
  } else {
    fail(at(path, "type"), "unknown effect \"" + type + "\" (crush, echo, lowpass, highpass, chop, drive)");
  }
  return e;
}

std::vector<Effect> effects(const json& obj, const std::string& path) {
  std::vector<Effect> out;
  if (!obj.contains("effects")) return out;
  const json& list = obj["effects"];
  std::string p = at(path, "effects");
  if (!list.is_array()) fail(p, "expected a list");
  // The list's order is kept in the result. The index goes into the path, so the second effect of
  // the first layer is reported as "layers[0].effects[1]".
  for (size_t i = 0; i < list.size(); ++i) out.push_back(effect(list[i], p + "[" + std::to_string(i) + "]"));
  return out;
}

// The part of the recipe's head that patterns need to turn beats and bars into seconds.
struct Timing {
  double tempo = 0;  // beats per minute; 0 when the recipe gives none
  int beatsPerBar = 4;
};

// The pattern's notes: whitespace-separated steps, "|" between bars for the reader's eye. A step is a note
// name (capital letter: full velocity, small letter: soft), "x" / "X" a soft / full hit at the layer's
// "freq", "." a rest, or "-" to hold the note before it one more step.
void readPattern(const json& obj, const std::string& path, const Timing& timing, Layer& layer) {
  if (timing.tempo <= 0) fail(at(path, "pattern"), "a pattern needs the recipe's \"tempo\"");
  std::string text;
  const json& pat = obj["pattern"];
  if (pat.is_string()) {
    text = pat.get<std::string>();
  } else if (pat.is_array()) {
    for (const json& line : pat) {
      if (!line.is_string()) fail(at(path, "pattern"), "expected text or a list of texts");
      // The added space keeps the last step of one line from merging with the first of the next.
      text += line.get<std::string>() + " ";
    }
  } else {
    fail(at(path, "pattern"), "expected text or a list of texts");
  }
  // The step is in beats, so the default 0.25 is a sixteenth note when a beat is a quarter.
  double stepBeats = number(obj, path, "step", 0.25, 1.0 / 64, 16);
  int repeat = int(number(obj, path, "repeat", 1, 1, 1024));
  double transpose = number(obj, path, "transpose", 0, -48, 48);
  double gate = number(obj, path, "gate", 1, 0.01, 1);
  double bar = number(obj, path, "bar", 0, 0, 1024);
  // Stays 0 when the layer has no "freq", which a noise layer may do even with hits.
  float hit = 0;
  if (obj.contains("freq")) hit = frequency(obj["freq"], at(path, "freq"));

  // One sounding note or rest of the pattern, before it is given a time. length counts steps and
  // grows with each "-" that follows a note.
  struct Step {
    bool sound = false;
    float freq = 0;
    float velocity = 1;
    int length = 1;
  };
  std::vector<Step> steps;
  std::istringstream in(text);
  std::string tok;
  int index = 0;
  while (in >> tok) {
    // Bar marks are skipped before counting, so the step numbers in errors, which start at 0,
    // leave them out. Nothing checks that the bars are equally long.
    if (tok == "|") continue;
    std::string where = at(path, "pattern") + ": step " + std::to_string(index++) + " \"" + tok + "\"";
    if (tok == ".") {
      steps.push_back({});
    } else if (tok == "-") {
      // A hold needs a sounding step before it, so it cannot open a pattern or lengthen a rest.
      if (steps.empty() || !steps.back().sound) throw Bad{where + ": nothing to hold"};
      ++steps.back().length;
    } else if (tok == "x" || tok == "X") {
      if (hit <= 0 && layer.wave != Wave::Noise) throw Bad{where + ": a hit needs the layer's \"freq\""};
      // Hits use "freq" as written; transpose moves only the note names.
      steps.push_back({true, hit, tok == "X" ? 1.0f : 0.6f, 1});
    } else {
      float hz = 0;
      if (!noteFrequency(tok, hz)) throw Bad{where + ": not a note, hit, rest or hold"};
      bool soft = tok[0] >= 'a' && tok[0] <= 'g';
      // A transpose of 12 doubles the frequency, and -12 halves it.
      steps.push_back({true, float(hz * std::pow(2.0, transpose / 12)), soft ? 0.6f : 1.0f, 1});
    }
  }
  if (steps.empty()) fail(at(path, "pattern"), "no steps");

  // At tempo 120 a step of 0.25 beats lasts 0.25 × 60 / 120 = 0.125 s.
  double stepSeconds = stepBeats * 60 / timing.tempo;
  // "bar" counts from 0: at tempo 120 with 4 beats to the bar, bar 2 starts at 2 × 4 × 60 / 120 =
  // 4 s.
  double start = bar * timing.beatsPerBar * 60 / timing.tempo;
  size_t cycleSteps = 0;
  // Held steps were folded into their note, so lengths are added up instead of entries: "C4 - .
  // E4" has three entries but four steps, or 0.5 s at 0.125 s each.
  for (const Step& s : steps) cycleSteps += size_t(s.sound ? s.length : 1);
  double cycle = double(cycleSteps) * stepSeconds;
  // Checked before unrolling, so a pattern that is too long fails without adding a note.
  if (start + cycle * repeat > kMaxSeconds)
    fail(path, "the pattern runs past " + std::to_string(int(kMaxSeconds)) + " s");
  for (int r = 0; r < repeat; ++r) {
    // Each repeat's start is worked out from the first, so rounding does not build up from one
    // repeat to the next.
    double t = start + r * cycle;
    for (const Step& s : steps) {
      // The gate shortens the whole held note, not its last step: two steps of 0.125 s at gate 0.5
      // sound for 0.125 s. The next step's start does not move.
      if (s.sound) layer.notes.push_back({t, s.length * stepSeconds * gate, s.freq, s.velocity});
      t += (s.sound ? s.length : 1) * stepSeconds;
    }
  }
}

// Reads one layer in one of two forms: a pattern, or a single note given by "at" and "length". The
// form decides the allowed keys, so mixing the two, such as "length" beside "pattern", is an
// error.
Layer layer(const json& obj, const std::string& path, const Timing& timing) {
  bool patterned = obj.is_object() && obj.contains("pattern");
  if (patterned)
    allowOnly(obj, path,
              {"wave", "duty", "freq", "env", "sweep", "vibrato", "gain", "pan", "effects", "pattern", "step",
               "repeat", "transpose", "gate", "bar"});
  else
    allowOnly(obj, path,
              {"wave", "duty", "freq", "at", "length", "env", "sweep", "vibrato", "gain", "pan", "effects"});
  Layer l;
  l.wave = wave(obj, path);
  l.duty = float(number(obj, path, "duty", 0.5, 0.05, 0.95));
  l.env = envelope(obj, path);
  l.sweep = sweep(obj, path);
  l.vibrato = vibrato(obj, path);
  l.gain = float(number(obj, path, "gain", 1, 0, 4));
  l.pan = float(number(obj, path, "pan", 0, -1, 1));
  l.effects = effects(obj, path);
  if (patterned) {
    // The wave must already be set, because readPattern lets only noise have hits without a
    // frequency.
    readPattern(obj, path, timing, l);
  } else {
    Note n;
    if (obj.contains("freq"))
      n.freq = frequency(obj["freq"], at(path, "freq"));
    else if (l.wave != Wave::Noise)
      fail(at(path, "freq"), "missing");
    n.start = number(obj, path, "at", 0, 0, kMaxSeconds);
    // The length is the time the note is held; the envelope's release sounds after it.
    n.gate = required(obj, path, "length", 0, kMaxSeconds);
    l.notes.push_back(n);
  }
  return l;
}

// Reads the whole recipe. The order matters: tempo and beats per bar come before "bars" and the
// layers, and the length comes before "loop", which requires one.
Recipe recipe(const json& j) {
  allowOnly(j, "",
            {"about", "channels", "seconds", "tempo", "beats_per_bar", "bars", "loop", "seed", "gain",
             "layers", "effects"});
  Recipe r;
  if (j.contains("channels") && !j["channels"].is_number_integer()) fail("channels", "expected 1 or 2");
  r.channels = int(number(j, "", "channels", 1, 1, 2));
  Timing timing;
  // 0 stands for no tempo, which "bars" and patterns test for.
  timing.tempo = number(j, "", "tempo", 0, 20, 400);
  timing.beatsPerBar = int(number(j, "", "beats_per_bar", 4, 1, 16));
  r.seconds = number(j, "", "seconds", 0, 0.001, kMaxSeconds);
  if (j.contains("bars")) {
    if (j.contains("seconds")) fail("bars", "give the length as \"bars\" or as \"seconds\", not both");
    if (timing.tempo <= 0) fail("bars", "bars need the recipe's \"tempo\"");
    // 8 bars of 4 beats at tempo 120 last 8 × 4 × 60 / 120 = 16 s.
    r.seconds = number(j, "", "bars", 0, 1, 1024) * timing.beatsPerBar * 60 / timing.tempo;
    if (r.seconds > kMaxSeconds)
      fail("bars", "the loop is longer than " + std::to_string(int(kMaxSeconds)) + " s");
  }
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) fail("loop", "expected true or false");
    r.loop = j["loop"].get<bool>();
    if (r.loop && r.seconds <= 0) fail("loop", "a loop needs its length as \"bars\" or \"seconds\"");
  }
  // The type is tested before the value is read as an integer. number then applies the upper
  // limit, the largest 32-bit value, so the cast below loses nothing.
  if (j.contains("seed") && (!j["seed"].is_number_integer() || j["seed"].get<int64_t>() < 0))
    fail("seed", "expected a whole number from 0");
  r.seed = uint32_t(number(j, "", "seed", 1, 0, 4294967295.0));
  r.gain = float(number(j, "", "gain", 1, 0, 4));
  if (j.contains("about") && !j["about"].is_string()) fail("about", "expected text");
  // Key, type and emptiness are tested in this order because a const JSON object must not be
  // indexed with a key it lacks.
  if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
    fail("layers", "expected a list of at least one layer");
  if (j["layers"].size() > 64) fail("layers", "at most 64 layers");
  for (size_t i = 0; i < j["layers"].size(); ++i)
    r.layers.push_back(layer(j["layers"][i], "layers[" + std::to_string(i) + "]", timing));
  r.effects = effects(j, "");
  return r;
}

}  // namespace

// Reads a letter in either case, an optional "#" or "b", and one octave digit, and gives the
// equal-tempered pitch with A4 at 440 Hz. Anything else gives false and leaves hz as it was.
bool noteFrequency(std::string_view name, float& hz) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2) return false;
  char letter = name[0];
  if (letter >= 'a' && letter <= 'g') letter = char(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'G') return false;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    // A "b" counts as a flat only when something follows it. The first letter is already taken, so
    // "b4" is the note B and "bb4" is B flat.
    ++i;
  } else if (name[i] == 'b' && i + 1 < name.size()) {
    --semitone;
    ++i;
  }
  // Exactly one character must be left, and testing that first keeps the digit test inside the
  // text for a name such as "A#".
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return false;
  int octave = name[i] - '0';
  // A4 gives 12 × 5 + 9 = 69, the reference below. The semitone may step outside 0 to 11: "Cb4"
  // gives 59, the same as B3, and "B#3" gives 60, the same as C4.
  int midi = 12 * (octave + 1) + semitone;
  hz = float(440.0 * std::pow(2.0, (midi - 69) / 12.0));
  return true;
}

// The boundary for the exceptions used while reading: callers get a Result and need no try block
// of their own.
Result<Recipe> parseRecipe(const json& j) {
  try {
    return recipe(j);
  } catch (const Bad& b) {
    return Error{b.message};
  } catch (const std::exception& e) {
    return Error{std::string("recipe: ") + e.what()};
  }
}

}  // namespace bf::synth
