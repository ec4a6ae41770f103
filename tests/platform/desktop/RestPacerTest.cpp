// SPDX-License-Identifier: GPL-3.0-or-later
// When a screen rests: only when nothing on it moves by itself and the player has been quiet a while; input
// ends the rest at once.
#include <gtest/gtest.h>

#include "platform/desktop/RestPacer.h"

namespace bf {
namespace {

constexpr double kQuiet = RestPacer::kQuietSeconds;

TEST(RestPacer, RestsOnlyWhenStillAndQuiet) {
  struct Case {
    const char* name;
    double lastInput, now;
    bool still, resting;
  } cases[] = {
      {"still, quiet long enough", 0, kQuiet + 0.01, true, true},
      {"still, input a moment ago", 0, kQuiet - 0.01, true, false},
      {"moving, quiet long enough", 0, 10 * kQuiet, false, false},
      {"still, quiet exactly the quiet time", 2, 2 + kQuiet, true, true},
  };
  for (const Case& c : cases) {
    RestPacer pacer(-100);
    pacer.noteInput(c.lastInput);
    EXPECT_EQ(pacer.resting(c.now, c.still), c.resting) << c.name;
  }
}

TEST(RestPacer, TheQuietTimeRunsFromTheStart) {
  RestPacer pacer(5);
  EXPECT_FALSE(pacer.resting(5 + kQuiet / 2, true));
  EXPECT_TRUE(pacer.resting(5 + kQuiet, true));
}

TEST(RestPacer, InputEndsTheRestAtOnce) {
  RestPacer pacer(0);
  ASSERT_TRUE(pacer.resting(3, true));
  pacer.noteInput(3.5);
  EXPECT_FALSE(pacer.resting(3.5, true));
  EXPECT_TRUE(pacer.resting(3.5 + kQuiet, true));
}

}  // namespace
}  // namespace bf
