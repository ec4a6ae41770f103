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
  void press(std::string_view k) { keyDownUp(k); }
  std::string selected() {
    Selectable* s = ui().selected();
    return s ? s->object().name() : "";
  }
  void select(const std::string& path) { ui().setSelected(obj(path).getComponent<Selectable>()); }
};

TEST_F(Navigation, TheFirstPressSelectsTheFirstControlAndDoesNothingElse) {
  for (std::string_view k : {"Down", "Enter"}) {
    ui().setSelected(nullptr);
    press(k);
    EXPECT_EQ(selected(), "Play") << k;
    EXPECT_TRUE(calls().empty()) << k;
  }
}

// Each row: where the selection is, the key, where it goes.
TEST_F(Navigation, ADirectionMovesToTheNearestControlThatWay) {
  const struct {
    const char* from;
    std::string_view key;
    const char* to;
  } cases[] = {
      {"Menu/Play", "Down", "Options"}, {"Menu/Options", "Down", "Quit"},  // past the locked one
      {"Menu/Quit", "Up", "Options"},   {"Menu/Play", "Up", "Play"},       // nothing above: stays
      {"Menu/Prev", "Right", "Next"},   {"Menu/Next", "Left", "Prev"},
      {"Menu/Next", "Right", "Next"},   {"Menu/Prev", "Up", "Quit"},
  };
  for (const auto& c : cases) {
    select(c.from);
    press(c.key);
    EXPECT_EQ(selected(), c.to) << c.from << " " << c.key;
  }
  EXPECT_TRUE(calls().empty());
}

TEST_F(Navigation, EnterPressesTheSelectedButton) {
  select("Menu/Options");
  press("Enter");
  EXPECT_EQ(calls(), std::vector<std::string>{"options"});
  EXPECT_EQ(selected(), "Options");
}

TEST_F(Navigation, ASliderTakesItsOwnAxisAsStepsOfItsValue) {
  select("Menu/Volume");
  press("Right");
  press("Right");
  press("Left");
  EXPECT_FLOAT_EQ(widget<Slider>("Menu/Volume").value(), 0.6f);
  EXPECT_EQ(calls(), (std::vector<std::string>{"value 0.6", "value 0.7", "value 0.6"}));
  press("Up");
  EXPECT_EQ(selected(), "Quit") << "across its axis the selection moves on";
}

TEST_F(Navigation, APanelOverTheMenuKeepsTheSelectionUntilItGoes) {
  select("Menu/Options");
  obj("Panel").setActive(true);
  press("Up");
  EXPECT_EQ(selected(), "Close") << "the menu below the panel's shade is out of reach";
  press("Up");
  press("Left");
  EXPECT_EQ(selected(), "Close");
  press("Enter");
  EXPECT_EQ(calls(), std::vector<std::string>{"close"});
  obj("Panel").setActive(false);
  engine->frame();
  EXPECT_EQ(selected(), "Options") << "the selection goes back to the button it left for the panel";
}

TEST_F(Navigation, APanelInsideTheMenusCanvasHidesWhatItsShadeCovers) {
  select("Menu/Play");
  obj("Menu/Cover").setActive(true);
  press("Down");
  EXPECT_EQ(selected(), "Ok");
  press("Up");
  EXPECT_EQ(selected(), "Ok");
}

TEST_F(Navigation, EscapeRunsTheCancelOfTheCanvasHoldingTheNavigation) {
  press("Escape");
  EXPECT_EQ(calls(), std::vector<std::string>{"menu cancel"});
  obj("Panel").setActive(true);
  press("Escape");
  EXPECT_EQ(calls(), std::vector<std::string>{"panel cancel"});
  obj("Panel").setActive(false);
  obj("Menu").setActive(false);
  press("Escape");
  EXPECT_TRUE(calls().empty()) << "no navigable canvas: Escape is the game's";
}

TEST_F(Navigation, ACanvasWithoutNavigationIsNeverReached) {
  obj("Menu").setActive(false);
  press("Down");
  EXPECT_EQ(selected(), "");
  tap(centre("Hud/Pause"));
  EXPECT_EQ(calls(), std::vector<std::string>{"pause"});
  EXPECT_EQ(selected(), "Pause") << "the pointer still selects what it presses";
  press("Enter");
  EXPECT_TRUE(calls().empty()) << "launching with the pad's A must not press the heads-up display's buttons";
}

}  // namespace
}  // namespace bf::test
