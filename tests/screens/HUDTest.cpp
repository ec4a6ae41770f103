// SPDX-License-Identifier: GPL-3.0-or-later
// The heads-up display: labels, the glitch button and the rows of counters.
#include <gmock/gmock.h>

#include "../player/PlayFixture.h"
#include "attributes/PlayerStats.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "progression/ProgressionSave.h"
#include "screens/HUD.h"

namespace bf::test {
namespace {

class Display : public PlayFixture {
 protected:
  std::string text(const Ref<Text>& t) { return toUtf8(t->text); }
  // Which images of a row are shown, as "1100..." from the first on.
  static std::string shown(const std::vector<Ref<Object>>& row) {
    std::string s;
    for (auto& image : row) s += image->active() ? '1' : '0';
    return s;
  }
};

// Pairs the stored multiplier with the text expected for it. The label is one higher than the
// value: 0.05 reads "1.05" and -1 reads "0".
struct MultCase {
  float scoreMult;
  const char* label;
};

class MultiplierLabel : public Display, public ::testing::WithParamInterface<MultCase> {};

TEST_P(MultiplierLabel, ShowsTheMultiplierPlusOneInTheShortestForm) {
  hud().SetScoreMult(GetParam().scoreMult);
  EXPECT_EQ(text(hud().ScoreMultiplier), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Cases, MultiplierLabel,
                         ::testing::Values(MultCase{0, "1"}, MultCase{1, "2"}, MultCase{0.05f, "1.05"},
                                           MultCase{0.5f, "1.5"}, MultCase{0.1f, "1.1"}, MultCase{-1, "0"}));

TEST_F(Display, TheScoreIsAPlainWholeNumber) {
  hud().SetScore(1234567);
  EXPECT_EQ(text(hud().Score), "1234567");
  hud().SetScore(-3);
  EXPECT_EQ(text(hud().Score), "-3");
}

TEST_F(Display, TheGlitchButtonIsShownExactlyWhileGlitchesAreLeft) {
  for (auto [count, on] : {std::pair{1, true}, {0, false}, {-1, false}, {4, true}}) {
    hud().SetGlitch(count);
    EXPECT_EQ(hud().glitchButton->object().active(), on) << count;
  }
}

TEST_F(Display, ARowShowsExactlyItsFirstNImages) {
  // The steps go down as well as up, since going from 3 to 2 must switch an image off and not
  // merely switch others on.
  hud().SetLifeCount(3);
  EXPECT_EQ(shown(hud().Lives), "11100000");
  hud().SetLifeCount(2);
  EXPECT_EQ(shown(hud().Lives), "11000000");
  hud().SetLifeCount(0);
  EXPECT_EQ(shown(hud().Lives), "00000000");
  hud().SetLifeCount(99);  // more than the row holds: the whole row
  EXPECT_EQ(shown(hud().Lives), "11111111");
  // These two rows hold ten images against eight for the lives. A negative count is treated like
  // zero and shows none.
  hud().SetBounceCount(4);
  hud().SetBreakCount(-2);
  EXPECT_EQ(shown(hud().BounceImages), "1111000000");
  EXPECT_EQ(shown(hud().BreakImages), "0000000000");
}

TEST_F(Display, StartAllShowsTheStoreAndTheAttributesAndHidesThePrompt) {
  player().save->UpgradePoints = 42;
  stats().Bounciness = 5;
  stats().Breakability = 2;
  stats().Lives = 1;
  stats().Glitches = 0;
  hud().SetScoreMult(3);
  hud().GlitchAnim(true);
  hud().StartAll();
  EXPECT_EQ(text(hud().Score), "42");
  EXPECT_EQ(text(hud().ScoreMultiplier), "1");
  EXPECT_EQ(shown(hud().BounceImages), "1111100000");
  EXPECT_EQ(shown(hud().BreakImages), "1100000000");
  EXPECT_EQ(shown(hud().Lives), "10000000");
  EXPECT_FALSE(hud().glitchButton->object().active());
  EXPECT_FALSE(hud().GlitchAnimObj->active());
}

TEST_F(Display, DeathResetLeavesTheScoreAndThePrompt) {
  hud().SetScore(77);
  hud().SetScoreMult(2);
  hud().GlitchAnim(true);
  player().save->UpgradePoints = 5;
  stats().Lives = 0;
  hud().DeathReset();
  EXPECT_EQ(text(hud().Score), "77");
  EXPECT_EQ(text(hud().ScoreMultiplier), "1");
  EXPECT_EQ(shown(hud().Lives), "00000000");
  EXPECT_TRUE(hud().GlitchAnimObj->active());
}

}  // namespace
}  // namespace bf::test
