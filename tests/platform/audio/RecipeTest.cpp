// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/audio/Recipe.h"

namespace bf::synth {
namespace {

TEST(AudioRecipe, NoteNames) {
  struct Case {
    const char* name;
    // Pitches are equal-tempered from A4 = 440, and the octave number changes at C: C4 lies nine
    // semitones below A4, 440 × 2^(-9/12) = 261.626. Letter case doesn't matter, and the octave is
    // a single digit, so A10 is refused.
    float hz;  // 0: not a note
  } cases[] = {
      {"A4", 440.0f},   {"a4", 440.0f},  {"C4", 261.626f}, {"C#3", 138.591f}, {"Eb2", 77.782f},
      {"bb1", 58.270f}, {"B0", 30.868f}, {"G9", 12543.9f}, {"H4", 0},         {"A", 0},
      {"A10", 0},       {"C#", 0},       {"4A", 0},        {"", 0},           {"Ax4", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float hz = -1;
    bool ok = noteFrequency(c.name, hz);
    EXPECT_EQ(ok, c.hz > 0);
    if (ok) {
      // The tolerance is relative, 0.01 percent, so it is equally strict at 30 Hz and at 12 kHz;
      // neighbouring semitones are about 6 percent apart.
      EXPECT_NEAR(hz, c.hz, c.hz * 1e-4f);
    }
  }
}

// At 120 beats a minute a sixteenth step is 0.125 s: holds lengthen a note, rests only move time on, small
// letters and "x" are soft, and the whole pattern is repeated from its start bar.
TEST(AudioRecipe, PatternsBecomeTimedNotes) {
  auto r = parseRecipe(json::parse(R"({"tempo": 120, "layers": [{"wave": "square", "freq": 100,
      "pattern": "A4 - . c5 | x X", "repeat": 2, "bar": 1, "transpose": 12, "gate": 0.5}]})"));
  ASSERT_TRUE(r.ok()) << r.error();
  const auto& notes = r.value().layers[0].notes;
  struct Expect {
    double start, gate;
    // A bar is four beats, 2 s here, so bar 1 starts at 2.0. The pattern has six steps, since the
    // bar line takes no time, and its second pass starts 0.75 s later at 2.75. A4 with its hold
    // spans 0.25 s, which gate 0.5 cuts to 0.125; a single step sounds for 0.0625. Transpose 12
    // doubles A4 to 880, while hits stay at the layer's 100.
    float freq, velocity;
  } expected[] = {
      {2.0, 0.125, 880, 1},      {2.375, 0.0625, 1046.5f, 0.6f}, {2.5, 0.0625, 100, 0.6f},
      {2.625, 0.0625, 100, 1},   {2.75, 0.125, 880, 1},          {3.125, 0.0625, 1046.5f, 0.6f},
      {3.25, 0.0625, 100, 0.6f}, {3.375, 0.0625, 100, 1},
  };
  // The counts must agree before the loop, which indexes expected by the number of parsed notes.
  ASSERT_EQ(notes.size(), std::size(expected));
  for (size_t i = 0; i < notes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(notes[i].start, expected[i].start, 1e-9);
    EXPECT_NEAR(notes[i].gate, expected[i].gate, 1e-9);
    EXPECT_NEAR(notes[i].freq, expected[i].freq, 0.1f);
    EXPECT_FLOAT_EQ(notes[i].velocity, expected[i].velocity);
  }
}

TEST(AudioRecipe, LengthFromBarsAndDefaults) {
  auto r = parseRecipe(json::parse(R"({"tempo": 150, "bars": 8, "loop": true,
      "layers": [{"wave": "noise", "length": 0.1}]})"));
  ASSERT_TRUE(r.ok()) << r.error();
  // 8 bars × 4 beats × 60/150 s = 12.8 s; the layer's own 0.1 s does not shorten it.
  EXPECT_DOUBLE_EQ(r.value().seconds, 12.8);
  EXPECT_TRUE(r.value().loop);
  EXPECT_EQ(r.value().channels, 1);
  EXPECT_EQ(r.value().seed, 1u);
  EXPECT_EQ(r.value().layers[0].notes[0].freq, 0.0f);  // unpitched noise
}

// A recipe with a mistake is refused with the place of the mistake, never played with a guessed default.
TEST(AudioRecipe, MistakesAreNamedWithTheirPlace) {
  // The "tempoo" row also has an empty layer list, yet the unknown key has to be the mistake
  // reported. Steps count from 0 and rests take a number, so H4 in "A4 . H4" is step 2. Which keys
  // are known depends on the layer's form: "at" is refused beside a pattern.
  struct Case {
    const char* recipe;
    const char* error;
  } cases[] = {
      {R"({})", "layers: expected a list of at least one layer"},
      {R"([1, 2])", "recipe: expected an object"},
      {R"({"tempoo": 120, "layers": []})", "tempoo: unknown key (expected one of: about, channels"},
      {R"({"layers": [{"wave": "sqare", "freq": 1, "length": 1}]})",
       "layers[0].wave: unknown wave \"sqare\""},
      {R"({"layers": [{"freq": 1, "length": 1}]})", "layers[0].wave: missing"},
      {R"({"layers": [{"wave": "sine", "length": 1}]})", "layers[0].freq: missing"},
      {R"({"layers": [{"wave": "sine", "freq": 440}]})", "layers[0].length: missing"},
      {R"({"layers": [{"wave": "sine", "freq": "Q4", "length": 1}]})",
       "layers[0].freq: expected a frequency"},
      {R"({"layers": [{"wave": "sine", "freq": 30000, "length": 1}]})",
       "layers[0].freq: expected a frequency"},
      {R"({"layers": [{"wave": "sine", "freq": 9, "length": 1, "env": {"attack": -1}}]})",
       "layers[0].env.attack: expected a number from 0 to 30, got -1"},
      {R"({"layers": [{"wave": "sine", "freq": 9, "length": 1, "env": {"atack": 1}}]})",
       "layers[0].env.atack: unknown key"},
      {R"({"layers": [{"wave": "sine", "freq": 9, "length": 1, "sweep": {"to": 5, "semitones": 2}}]})",
       "layers[0].sweep: give either \"to\""},
      {R"({"layers": [{"wave": "sine", "pattern": "A4"}]})",
       "layers[0].pattern: a pattern needs the recipe's \"tempo\""},
      {R"({"tempo": 90, "layers": [{"wave": "sine", "pattern": "A4 . H4"}]})",
       "layers[0].pattern: step 2 \"H4\": not a note, hit, rest or hold"},
      {R"({"tempo": 90, "layers": [{"wave": "sine", "pattern": ". - A4"}]})",
       "step 1 \"-\": nothing to hold"},
      {R"({"tempo": 90, "layers": [{"wave": "sine", "pattern": "x"}]})",
       "step 0 \"x\": a hit needs the layer's \"freq\""},
      {R"({"tempo": 90, "layers": [{"wave": "sine", "pattern": "A4", "at": 1}]})",
       "layers[0].at: unknown key"},
      {R"({"tempo": 20, "layers": [{"wave": "sine", "pattern": "A4 A4 A4 A4", "repeat": 100, "step": 4}]})",
       "layers[0]: the pattern runs past 60 s"},
      {R"({"layers": [{"wave": "sine", "freq": 9, "length": 1}], "effects": [{"type": "flange"}]})",
       "effects[0].type: unknown effect \"flange\""},
      {R"({"layers": [{"wave": "sine", "freq": 9, "length": 1, "effects": [{"type": "crush"}]}]})",
       "layers[0].effects[0]: a crush needs \"bits\", \"rate\" or both"},
      {R"({"layers": [{"wave": "sine", "freq": 9, "length": 1}], "effects": [{"type": "crush", "bits": 2.5}]})",
       "effects[0].bits: expected a whole number"},
      {R"({"layers": [{"wave": "sine", "freq": 9, "length": 1}], "effects": [{"type": "echo", "delay": 0.1, "feedback": 1.5}]})",
       "effects[0].feedback: expected a number from 0 to 0.95"},
      {R"({"loop": true, "layers": [{"wave": "sine", "freq": 9, "length": 1}]})",
       "loop: a loop needs its length"},
      {R"({"tempo": 90, "bars": 2, "seconds": 3, "layers": [{"wave": "sine", "freq": 9, "length": 1}]})",
       "bars: give the length as \"bars\" or as \"seconds\", not both"},
      {R"({"bars": 2, "layers": [{"wave": "sine", "freq": 9, "length": 1}]})",
       "bars: bars need the recipe's \"tempo\""},
      {R"({"channels": 3, "layers": [{"wave": "sine", "freq": 9, "length": 1}]})",
       "channels: expected a number from 1 to 2"},
      {R"({"seconds": 61, "layers": [{"wave": "sine", "freq": 9, "length": 1}]})",
       "seconds: expected a number from 0.001 to 60"},
      {R"({"seed": -4, "layers": [{"wave": "sine", "freq": 9, "length": 1}]})",
       "seed: expected a whole number from 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recipe);
    auto r = parseRecipe(json::parse(c.recipe));
    // ASSERT leaves the whole test, so rows after a wrongly accepted recipe are not tried.
    ASSERT_FALSE(r.ok());
    // The expected text may sit anywhere in the message, so a row can leave out the path before it
    // or the details after it.
    EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
  }
}

}  // namespace
}  // namespace bf::synth
