// SPDX-License-Identifier: GPL-3.0-or-later
// Breaking label text into lines, and reading texts of 16-bit units as code points.
#include <gtest/gtest.h>

#include <ostream>

#include <cctype>

#include "platform/desktop/TextLayout.h"

namespace bf {
namespace {

// Every character one unit wide, so widths are counts.
float unit(char32_t) {
  return 1.0f;
}

// Cuts each half-open range [begin, end) from breakLines out of the text, so that cases can
// compare strings. The widths are dropped here; the tests further down check them.
std::vector<std::u32string> lines(const std::u32string& text, float width, bool wrap) {
  std::vector<std::u32string> out;
  for (const auto& l : breakLines(text, width, wrap, unit))
    out.push_back(text.substr(l.begin, l.end - l.begin));
  return out;
}

struct BreakCase {
  const char* what;  // also the test's name
  std::u32string text;
  float width;
  bool wrap;
  std::vector<std::u32string> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's words in place of its
// raw bytes.
void PrintTo(const BreakCase& c, std::ostream* os) {
  *os << c.what;
}

class Breaking : public ::testing::TestWithParam<BreakCase> {};

TEST_P(Breaking, Lines) {
  const auto& c = GetParam();
  EXPECT_EQ(lines(c.text, c.width, c.wrap), c.expected) << c.what;
}

// A line may fill the width exactly: "aa bb" is 5 wide and stays together at width 5. The space at
// a break belongs to neither line, hence "cc" and not " cc".
INSTANTIATE_TEST_SUITE_P(
    Cases, Breaking,
    ::testing::Values(
        BreakCase{"fits", U"aa bb", 5, true, {U"aa bb"}},
        BreakCase{"breaks at the last space that fits", U"aa bb cc", 5, true, {U"aa bb", U"cc"}},
        BreakCase{"several breaks", U"a b c d e f", 3, true, {U"a b", U"c d", U"e f"}},
        BreakCase{"a word longer than the width stays whole", U"abcdefgh ij", 3, true, {U"abcdefgh", U"ij"}},
        BreakCase{"a leading space gives no empty line", U" abcdef", 3, true, {U" abcdef"}},
        BreakCase{"line feeds always break", U"ab\ncd", 10, false, {U"ab", U"cd"}},
        BreakCase{"an empty line between feeds is kept", U"ab\n\ncd", 10, true, {U"ab", U"", U"cd"}},
        BreakCase{"no wrapping: one long line", U"aa bb cc", 3, false, {U"aa bb cc"}},
        BreakCase{"empty text is one empty line", U"", 10, true, {U""}}),
    [](const ::testing::TestParamInfo<BreakCase>& p) {
      // Test names may hold only letters, digits and underscores, and must differ within the
      // suite, so two descriptions must not become equal once their other characters are replaced.
      std::string n = p.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(Breaking, TrailingSpacesDoNotCountTowardsTheWidth) {
  auto l = breakLines(U"ab   ", 10, true, unit);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_FLOAT_EQ(l[0].width, 2);
  // With both spaces "aa" would measure 4, over the limit of 3; they count for neither line, which
  // leaves 2 and 2.
  auto two = breakLines(U"aa  bb", 3, true, unit);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_FLOAT_EQ(two[0].width, 2);
  EXPECT_FLOAT_EQ(two[1].width, 2);
}

TEST(Breaking, WidthsFollowTheAdvances) {
  auto wide = [](char32_t c) { return c == U'W' ? 3.0f : 1.0f; };
  // "WW" takes 3 + 3 = 6 and just fits; adding the space and "a" makes 8, which the second call
  // allows.
  auto two = breakLines(U"WW a", 6, true, wide);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_FLOAT_EQ(two[0].width, 6);
  EXPECT_FLOAT_EQ(two[1].width, 1);
  auto one = breakLines(U"WW a", 8, true, wide);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_FLOAT_EQ(one[0].width, 8);
}

// Monospaced, each character half as wide as the line is tall.
float half(char32_t, float size) {
  return size * 0.5f;
}

TEST(Fitting, ALabelThatFitsKeepsItsSize) {
  FittedText f = fitText(U"PLAY", 100, 40, 40, false, half);
  EXPECT_FLOAT_EQ(f.size, 40);
  ASSERT_EQ(f.lines.size(), 1u);
  // One line may be taller than its box, as labels are drawn.
  EXPECT_FLOAT_EQ(fitText(U"PLAY", 100, 20, 40, false, half).size, 40);
}

TEST(Fitting, ALineTooWideIsDrawnSmallerUntilItFits) {
  FittedText f = fitText(U"CLASSEMENT DU JOUR", 200, 40, 40, false, half);
  EXPECT_LE(f.size * 0.5f * 18, 200.5f);
  EXPECT_GT(f.size, 18.0f) << "not smaller than it needs";
  ASSERT_EQ(f.lines.size(), 1u);
}

TEST(Fitting, WrappedLinesTooTallForTheBoxAreDrawnSmallerAndWrappedAgain) {
  const std::u32string text = U"aaaa bbbb cccc dddd eeee ffff";
  FittedText f = fitText(text, 100, 60, 20, true, half);  // asked: 3 lines of 20 fit, 10 characters a line
  EXPECT_FLOAT_EQ(f.size, 20);
  EXPECT_EQ(f.lines.size(), 3u);
  FittedText small = fitText(text, 100, 40, 20, true, half);
  EXPECT_LT(small.size, 20);
  EXPECT_LE(float(small.lines.size()) * small.size, 40.5f);
  for (const TextLine& l : small.lines) EXPECT_LE(l.width, 100.5f);
  // A word longer than the width is never cut: its whole line shrinks.
  FittedText word = fitText(U"SPEICHERZUGRIFFSFEHLER", 100, 40, 20, true, half);
  ASSERT_EQ(word.lines.size(), 1u);
  EXPECT_LE(word.lines[0].width, 100.5f);
}

TEST(CodePoints, SurrogatePairsAndLoneHalves) {
  EXPECT_EQ(codePoints(u"A\u00e9"), U"A\u00e9");
  EXPECT_EQ(codePoints(u"\U0001F600x"), U"\U0001F600x");
  // Built unit by unit because a literal cannot name a lone surrogate; the final 0 ends the
  // string. The 'b' after the unpaired high half must survive, not be swallowed as its partner.
  const char16_t lone[] = {u'a', char16_t(0xD800), u'b', char16_t(0xDC00), 0};
  EXPECT_EQ(codePoints(lone), U"a\uFFFDb\uFFFD");
}

}  // namespace
}  // namespace bf
