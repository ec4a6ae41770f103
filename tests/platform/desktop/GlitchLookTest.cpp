// SPDX-License-Identifier: GPL-3.0-or-later
// What the glitch post-effect draws for a strength, with and without reduced flashing.
#include <gtest/gtest.h>

#include <set>

#include "platform/desktop/GlitchLook.h"

namespace bf {
namespace {

TEST(GlitchLook, NothingWithoutStrength) {
  for (float s : {0.0f, -1.0f}) EXPECT_FALSE(glitchLook(s, 0.3f, false).visible()) << s;
  EXPECT_TRUE(glitchLook(0.05f, 0.3f, false).visible());
}

TEST(GlitchLook, StrongerMeansMoreTearing) {
  // Same moment for both, so the strength alone makes the difference.
  GlitchLook weak = glitchLook(0.2f, 0.1f, false), strong = glitchLook(1.0f, 0.1f, false);
  EXPECT_LT(weak.split, strong.split);
  EXPECT_LT(weak.blockChance, strong.blockChance);
  EXPECT_LT(weak.blockShift, strong.blockShift);
  // Past full strength nothing grows further.
  GlitchLook over = glitchLook(5.0f, 0.1f, false);
  // Strength is capped at 1: 5.0 gives exactly the values of 1.0, hence the equality without
  // tolerance.
  EXPECT_EQ(over.split, strong.split);
  EXPECT_EQ(over.invert, strong.invert);
}

TEST(GlitchLook, ReducedFlashingKeepsTheTearingButNeverFlashes) {
  GlitchLook calm = glitchLook(1.0f, 0.5f, true);
  EXPECT_TRUE(calm.visible());
  EXPECT_GT(calm.blockChance, 0);
  // Reduced flashing switches these three off entirely, so exact zero is expected even at full
  // strength.
  EXPECT_EQ(calm.flicker, 0);
  EXPECT_EQ(calm.invert, 0);
  EXPECT_EQ(calm.scanlines, 0);
  GlitchLook full = glitchLook(1.0f, 0.5f, false);
  EXPECT_GT(full.flicker, 0);
  EXPECT_GT(full.invert, 0);
}

TEST(GlitchLook, ThePatternChangesLessOftenWithReducedFlashing) {
  auto patterns = [](bool reduced) {
    std::set<float> seen;
    // Samples one second at 60 frames, from 0 to 59/60; the set drops repeats, so its size is the
    // number of different patterns shown in that second.
    for (int i = 0; i < 60; ++i) seen.insert(glitchLook(1.0f, float(i) / 60.0f, reduced).slice);
    return seen.size();
  };
  EXPECT_LT(patterns(true), patterns(false));
  EXPECT_LE(patterns(true), 8u) << "at most a few new patterns a second";
}

}  // namespace
}  // namespace bf
