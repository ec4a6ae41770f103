// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/core/Format.h"
#include "platform/core/Random.h"

namespace bf {

TEST(CoreFormat, GeneralFloatForm) {
  struct Case {
    float v;
    const char* text;
  } cases[] = {{1.05f, "1.05"},           {20.0f, "20"},           {0.1f, "0.1"},
               {-2.5f, "-2.5"},           {1234567.0f, "1234567"}, {0.0f, "0"},
               {1.0f / 3.0f, "0.3333333"}};
  for (auto& c : cases) EXPECT_EQ(formatFloat(c.v), c.text) << c.v;
}

TEST(CoreFormat, TextsRoundTripThroughSixteenBitUnits) {
  std::string s = "Glitch \xE2\x9A\xA1 \xF0\x9F\x92\xBE";
  std::u16string u = toU16(s);
  // Six letters and two spaces take 8 units, the three-byte character 1 and the four-byte one 2.
  EXPECT_EQ(u.size(), 11u);  // the floppy disk takes two units
  EXPECT_EQ(toUtf8(u), s);
}

TEST(CoreRandom, DrawsFromTheHalfOpenRangeAndObeysForcedDraws) {
  Random r(7);
  for (int i = 0; i < 1000; ++i) {
    int v = r.range(7, 9);
    ASSERT_TRUE(v == 7 || v == 8);
  }
  // An empty range gives its lower bound.
  EXPECT_EQ(r.range(5, 5), 5);
  // Forced draws come out first in, first out, and ignore the range asked for: 42 is returned for
  // 0 to 2.
  r.force(42);
  r.force(3);
  EXPECT_EQ(r.range(0, 2), 42);
  EXPECT_EQ(r.range(0, 2), 3);
  Random a(99), b(99);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

}  // namespace bf
