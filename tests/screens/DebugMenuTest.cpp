// SPDX-License-Identifier: GPL-3.0-or-later
// The debug panel on the run fixture: hidden at start and opened only with --debug, the typed value applied
// by the dropdown's index, ghost mode and the kill button.
#include <gmock/gmock.h>

#include "../player/RunFixture.h"
#include "attributes/PlayerStats.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "progression/ProgressionSave.h"
#include "screens/DebugMenu.h"

namespace bf::test {
namespace {

// Each test drives the panel as a user would: type() fills the field and the dropdown, SetStats()
// applies the pair, and label() and errors() read back what the panel and the log show afterwards.
class DebugPanel : public RunFixture {
 protected:
  DebugMenu& menu() { return *obj("DebugCanvas/DebugPanel").getComponent<DebugMenu>(); }
  // Types `text` into the panel's input field and picks `index` in its dropdown.
  void type(const char* text, int index) {
    obj("DebugCanvas/DebugPanel/Value").getComponent<InputField>()->setText(toU16(text));
    // Every caller follows this with SetStats(), which is the step the tests rely on to apply the
    // value.
    menu().StatType->setValue(index);
  }
  std::string label(const char* name) {
    return toUtf8(obj(std::string("DebugCanvas/DebugPanel/Values/") + name).getComponent<Text>()->text);
  }
  // Counts over the whole captured log, so a caller compares with a count taken beforehand instead
  // of expecting a fixed number.
  int errors() const {
    int n = 0;
    for (const auto& l : engine->log().captured()) n += l.level == LogLevel::Error;
    return n;
  }
};

TEST_F(DebugPanel, IsHiddenAtStartAndTheDebugKeyOpensItOnlyWithDebugTools) {
  EXPECT_FALSE(obj("DebugCanvas/DebugPanel").active());
  tap("F1");
  EXPECT_FALSE(obj("DebugCanvas/DebugPanel").active());

  engine->app().setDebugTools(true);
  stats().Lives = 6;
  tap("F1");
  EXPECT_TRUE(obj("DebugCanvas/DebugPanel").active());
  EXPECT_EQ(label("Lives"), "6");  // refreshed on opening
  tap("F1");
  EXPECT_FALSE(obj("DebugCanvas/DebugPanel").active());
}

TEST_F(DebugPanel, SetStatsAppliesTheTypedNumberToTheChosenAttribute) {
  PlayerStats& s = stats();
  s.Shields = 1;
  s.ScoreMult = 0.5f;
  type("7", 2);
  menu().SetStats();
  EXPECT_EQ(s.Speed, 7);
  EXPECT_EQ(player().MaxSpeed, 17);
  EXPECT_EQ(label("Speed"), "7");

  s.Glitches = 0;
  hud().SetGlitch(0);
  type(" +3 ", 7);
  menu().SetStats();
  EXPECT_EQ(s.Bounciness, 3);
  EXPECT_EQ(s.Breakability, 3);
  EXPECT_EQ(s.Glitches, 3);
  EXPECT_EQ(s.Lives, 3);
  EXPECT_EQ(s.Speed, 3);
  EXPECT_EQ(s.Control, 3);
  EXPECT_EQ(s.ItemDraw, 3);
  EXPECT_EQ(player().MaxSpeed, 13);
  EXPECT_EQ(s.Shields, 1);
  EXPECT_EQ(s.ScoreMult, 0.5f);
  EXPECT_TRUE(hud().glitchButton->object().active());
  for (const char* name : {"Bounciness", "Breakability", "Speed", "Control", "Glitches", "ItemDraw", "Lives"})
    EXPECT_EQ(label(name), "3") << name;
  EXPECT_EQ(label("Shields"), "1");
  EXPECT_EQ(label("ScoreMult"), "0.5");

  type("0", 4);
  menu().SetStats();
  EXPECT_EQ(s.Glitches, 0);
  EXPECT_FALSE(hud().glitchButton->object().active());

  // Only the glitches reach the display; lives, bounces, breaks and the multiplier wait for its next refresh.
  auto shown = [](const std::vector<Ref<Object>>& row) {
    int n = 0;
    for (auto& image : row) n += image->active();
    return n;
  };
  const int lives = shown(hud().Lives), bounces = shown(hud().BounceImages);
  type("5", 6);
  menu().SetStats();
  type("6", 0);
  menu().SetStats();
  EXPECT_EQ(s.Lives, 5);
  EXPECT_EQ(shown(hud().Lives), lives);
  EXPECT_EQ(shown(hud().BounceImages), bounces);
}

TEST_F(DebugPanel, ATextThatIsNotAWholeNumberChangesNothing) {
  // Each text fails in its own way: a fraction, nothing, only blanks, trailing letters, one above
  // the largest 32-bit int, and a doubled sign.
  for (const char* text : {"2.5", "", "  ", "12a", "2147483648", "--1"}) {
    SCOPED_TRACE(text);
    const int before = errors(), lives = stats().Lives;
    stats().Bounciness = 2;
    // Puts 2 on the label. The field then becomes 5 unseen, so a label still at 2 proves that the
    // rejected text caused no refresh.
    menu().UpdateStats();
    stats().Bounciness = 5;  // not yet shown
    type(text, 6);
    menu().SetStats();
    EXPECT_EQ(stats().Lives, lives);
    EXPECT_EQ(errors(), before + 1);
    EXPECT_EQ(label("Bounciness"), "2");  // no refresh
  }
  // The lowest int must still parse, although its magnitude, 2147483648, is refused above as a
  // positive number.
  EXPECT_EQ(DebugMenu::parseWholeNumber(u"-2147483648"), INT_MIN);
  EXPECT_EQ(DebugMenu::parseWholeNumber(u"\t42 "), 42);
}

TEST_F(DebugPanel, IndicesNineAndTenAddToAndTakeFromTheBank) {
  ProgressionSave& save = *player().save;
  save.UpgradePoints = 10;
  // Index 9 adds, 10 + 50 = 60, and index 10 below subtracts, 60 - 60 = 0. The score label must
  // follow both without a frame being run.
  type("50", 9);
  menu().SetStats();
  EXPECT_EQ(save.UpgradePoints, 60);
  EXPECT_EQ(toUtf8(hud().Score->text), "60");
  type("60", 10);
  menu().SetStats();
  EXPECT_EQ(save.UpgradePoints, 0);
  EXPECT_EQ(toUtf8(hud().Score->text), "0");
}

TEST_F(DebugPanel, GhostTurnsThePlayersColliderOffAndOnAndKillPlayerKills) {
  Collider& c = *player().collider();
  // The first call turns the collider off and the second turns it on again, so ghostOn() is true
  // exactly when the collider is disabled.
  menu().Ghost();
  EXPECT_FALSE(c.enabled());
  EXPECT_TRUE(menu().ghostOn());
  menu().Ghost();
  EXPECT_TRUE(c.enabled());
  menu().KillPlayer();
  EXPECT_EQ(player().curState, "PlayerDead_State");
}

}  // namespace
}  // namespace bf::test
