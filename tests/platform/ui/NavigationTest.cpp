// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard and gamepad navigation: the first press selects, directions move the selection to the nearest
// control that way, Enter presses, Escape cancels, a panel over a menu keeps the selection, and canvases
// without navigation (the heads-up display) are never reached.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace bf::test {
namespace {

class Navigation : public UiFixture {
 protected:
  void SetUp() override { loadFixture("ui/nav.json"); }
  void press(Key k) { keyDownUp(k); }
  std::string selected() {
    Selectable* s = ui().selected();
    return s ? s->object().name() : "";
  }
  void select(const std::string& path) { ui().setSelected(obj(path).getComponent<Selectable>()); }
};

TEST_F(Navigation, TheFirstPressSelectsTheFirstControlAndDoesNothingElse) {
  for (Key k : {Key::Down, Key::Enter}) {
    ui().setSelected(nullptr);
    press(k);
    EXPECT_EQ(selected(), "Play") << keyName(k);
    EXPECT_TRUE(calls().empty()) << keyName(k);
  }
}

// Each row: where the selection is, the key, where it goes.
TEST_F(Navigation, ADirectionMovesToTheNearestControlThatWay) {
  const struct {
    const char* from;
    Key key;
    const char* to;
  } cases[] = {
      {"Menu/Play", Key::Down, "Options"},  {"Menu/Options", Key::Down, "Quit"},  // past the locked one
      {"Menu/Quit", Key::Up, "Options"},    {"Menu/Play", Key::Up, "Play"},       // nothing above: stays
      {"Menu/Prev", Key::Right, "Next"},    {"Menu/Next", Key::Left, "Prev"},
      {"Menu/Next", Key::Right, "Next"},    {"Menu/Prev", Key::Up, "Quit"},
  };
  for (const auto& c : cases) {
    select(c.from);
    press(c.key);
    EXPECT_EQ(selected(), c.to) << c.from << " " << keyName(c.key);
  }
  EXPECT_TRUE(calls().empty());
}

TEST_F(Navigation, EnterPressesTheSelectedButton) {
  select("Menu/Options");
  press(Key::Enter);
  EXPECT_EQ(calls(), std::vector<std::string>{"options"});
  EXPECT_EQ(selected(), "Options");
}

TEST_F(Navigation, ASliderTakesItsOwnAxisAsStepsOfItsValue) {
  select("Menu/Volume");
  press(Key::Right);
  press(Key::Right);
  press(Key::Left);
  EXPECT_FLOAT_EQ(widget<Slider>("Menu/Volume").value(), 0.6f);
  EXPECT_EQ(calls(), (std::vector<std::string>{"value 0.6", "value 0.7", "value 0.6"}));
  press(Key::Up);
  EXPECT_EQ(selected(), "Quit") << "across its axis the selection moves on";
}

TEST_F(Navigation, APanelOverTheMenuKeepsTheSelectionUntilItGoes) {
  select("Menu/Options");
  obj("Panel").setActive(true);
  press(Key::Up);
  EXPECT_EQ(selected(), "Close") << "the menu below the panel's shade is out of reach";
  press(Key::Up);
  press(Key::Left);
  EXPECT_EQ(selected(), "Close");
  press(Key::Enter);
  EXPECT_EQ(calls(), std::vector<std::string>{"close"});
  obj("Panel").setActive(false);
  engine->frame();
  EXPECT_EQ(selected(), "Options") << "the selection goes back to the button it left for the panel";
}

TEST_F(Navigation, APanelInsideTheMenusCanvasHidesWhatItsShadeCovers) {
  select("Menu/Play");
  obj("Menu/Cover").setActive(true);
  press(Key::Down);
  EXPECT_EQ(selected(), "Ok");
  press(Key::Up);
  EXPECT_EQ(selected(), "Ok");
}

TEST_F(Navigation, EscapeRunsTheCancelOfTheCanvasHoldingTheNavigation) {
  press(Key::Escape);
  EXPECT_EQ(calls(), std::vector<std::string>{"menu cancel"});
  obj("Panel").setActive(true);
  press(Key::Escape);
  EXPECT_EQ(calls(), std::vector<std::string>{"panel cancel"});
  obj("Panel").setActive(false);
  obj("Menu").setActive(false);
  press(Key::Escape);
  EXPECT_TRUE(calls().empty()) << "no navigable canvas: Escape is the game's";
}

TEST_F(Navigation, ACanvasWithoutNavigationIsNeverReached) {
  obj("Menu").setActive(false);
  press(Key::Down);
  EXPECT_EQ(selected(), "");
  tap(centre("Hud/Pause"));
  EXPECT_EQ(calls(), std::vector<std::string>{"pause"});
  EXPECT_EQ(selected(), "Pause") << "the pointer still selects what it presses";
  press(Key::Enter);
  EXPECT_TRUE(calls().empty()) << "launching with the pad's A must not press the heads-up display's buttons";
}

}  // namespace
}  // namespace bf::test
