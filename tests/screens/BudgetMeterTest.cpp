// SPDX-License-Identifier: GPL-3.0-or-later
// The budgets on the heads-up display answer each change: a spent one pulses, the last one going warns, and
// with reduced flashing neither flashes nor blinks.
#include <gmock/gmock.h>

#include "../player/PlayFixture.h"
#include "platform/render/ScreenEffects.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "screens/BudgetMeter.h"
#include "screens/HUD.h"

namespace bf::test {
namespace {

constexpr Color kWhite{1, 1, 1, 1};

class Budgets : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    toIdle();  // the display shows
    // A wide window, so that the side panels and their numbers show.
    engine->system<UiSystem>().setWindowArea({{-1167, 0}, {2247, 1920}});
    hud().SetBounceCount(3);
    frames(60);
  }
  BudgetMeter& bounces() { return *obj("HUD/RightPanel/BouncesMeter").getComponent<BudgetMeter>(); }
  Color iconColour() { return bounces().Icon->color; }
  float swell() { return bounces().object().localScale().x; }
  bool alarm() { return bounces().Alarm->active(); }
  // Frames of the given length, noting whether the alarm was ever off and ever on.
  std::pair<bool, bool> alarmOverFrames(int n) {
    bool off = false, on = false;
    for (int i = 0; i < n; ++i) {
      frames(1);
      (alarm() ? on : off) = true;
    }
    return {off, on};
  }
};

TEST_F(Budgets, ASpentOnePulsesThenSettles) {
  const Color normal = iconColour();
  ASSERT_NE(normal, kWhite);
  EXPECT_FLOAT_EQ(swell(), 1);
  hud().SetBounceCount(2);
  EXPECT_EQ(toUtf8(bounces().Count->text), "2");
  EXPECT_GT(swell(), 1.2f);
  EXPECT_EQ(iconColour(), kWhite);
  frames(30);  // half a second: the pulse is over
  EXPECT_FLOAT_EQ(swell(), 1);
  EXPECT_EQ(iconColour(), normal);
  EXPECT_FALSE(bounces().Warning);
  EXPECT_FALSE(alarm());
}

TEST_F(Budgets, TheLastOneGoingBlinksAWarningThatStaysUntilOneComesBack) {
  const Color normal = iconColour();
  hud().SetBounceCount(0);
  EXPECT_TRUE(bounces().Warning);
  EXPECT_EQ(iconColour(), bounces().WarningColor);
  EXPECT_GT(swell(), 1.2f);
  auto [offWhileBlinking, onWhileBlinking] = alarmOverFrames(int(bounces().WarnSeconds * 60) - 2);
  EXPECT_TRUE(offWhileBlinking && onWhileBlinking);
  frames(4);  // the blinking is over
  auto [offAfter, onAfter] = alarmOverFrames(60);
  EXPECT_FALSE(offAfter);
  EXPECT_TRUE(onAfter);
  EXPECT_EQ(iconColour(), bounces().WarningColor);

  hud().SetBounceCount(3);  // a respawn: neither a pulse nor a warning
  EXPECT_FALSE(bounces().Warning);
  EXPECT_FALSE(alarm());
  EXPECT_FLOAT_EQ(swell(), 1);
  EXPECT_EQ(iconColour(), normal);
}

TEST_F(Budgets, WithReducedFlashingNothingFlashesOrBlinks) {
  engine->system<ScreenEffects>().setReducedFlashing(true);
  const Color normal = iconColour();
  hud().SetBounceCount(2);
  EXPECT_GT(swell(), 1.2f);  // the swell alone says one went
  EXPECT_EQ(iconColour(), normal);
  frames(30);
  hud().SetBounceCount(0);
  EXPECT_EQ(iconColour(), bounces().WarningColor);
  auto [off, on] = alarmOverFrames(120);
  EXPECT_FALSE(off);
  EXPECT_TRUE(on);
}

// On the narrow screen's rows the same meter swells the row and shows its alarm in place of the empty row.
TEST_F(Budgets, TheNarrowScreensRowWarnsToo) {
  engine->system<UiSystem>().setWindowArea({{0, 0}, {1080, 1920}});
  frames(1);
  BudgetMeter& row = *hud().BreakMeter;
  hud().SetBreakCount(1);
  frames(30);
  ASSERT_TRUE(row.object().activeInTree());
  EXPECT_FALSE(row.Alarm->active());
  hud().SetBreakCount(0);
  EXPECT_GT(row.object().localScale().x, 1.2f);
  EXPECT_TRUE(row.Warning);
  frames(90);
  EXPECT_TRUE(row.Alarm->activeInTree());
}

}  // namespace
}  // namespace bf::test
