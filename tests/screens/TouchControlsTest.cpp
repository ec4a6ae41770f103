// SPDX-License-Identifier: GPL-3.0-or-later
// The touch buttons of the heads-up display: shown to a player who touches the screen, gone again at a key, a
// mouse button or a gamepad (whose buttons drive the keys), and held on or off by the options file.
#include <gmock/gmock.h>

#include "../player/PlayFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/Player.h"
#include "screens/HUD.h"
#include "screens/TouchControls.h"

namespace bf::test {
namespace {

class TouchControlsTest : public PlayFixture {
 protected:
  void SetUp() override {}
  void start(TouchControlsMode mode) {
    PlayerOptions options;
    options.touchControls = mode;
    engine->app().useOptionsFile("", options);
    load();
    toIdle();  // the heads-up display shows once the opening is over
  }
  TouchControls& controls() { return *obj("HUD").getComponent<TouchControls>(); }
  // What a player sees of them: each button drawn and pressable, or none.
  bool visible() {
    int drawn = 0, buttons = 0;
    for (Button* b : {hud().leftButton.get(), hud().rightButton.get(), hud().glitchButton.get(),
                      hud().launchButton.get()}) {
      ++buttons;
      drawn += b->enabled() && b->object().getComponent<Image>()->enabled();
    }
    EXPECT_TRUE(drawn == 0 || drawn == buttons) << drawn << " of " << buttons << " drawn";
    EXPECT_EQ(controls().Shown, drawn == buttons);
    return drawn == buttons;
  }
  void frameWith(auto report) {
    engine->input().beginFrame();
    report(engine->input());
    engine->frame();
  }
  void touchOnce() {
    frameWith([](Input& in) { in.setTouches(1); });
    frameWith([](Input& in) { in.setTouches(0); });
  }
};

TEST_F(TouchControlsTest, ATouchShowsThemAndAKeyTheMouseOrAGamepadHidesThem) {
  start(TouchControlsMode::Auto);
  EXPECT_FALSE(visible());  // a desktop player starts with the shaft uncovered
  touchOnce();
  EXPECT_TRUE(visible());
  frames(30);
  EXPECT_TRUE(visible());  // they stay while nothing else is used
  frameWith([](Input& in) { in.setKey("D", true); });
  EXPECT_FALSE(visible());
  frameWith([](Input& in) { in.setKey("D", false); });
  touchOnce();
  frameWith([](Input& in) { in.setPointerButton(true); });  // a mouse: a press with no finger down
  EXPECT_FALSE(visible());
  frameWith([](Input& in) { in.setPointerButton(false); });
  touchOnce();
  ASSERT_TRUE(visible());
  frameWith([](Input& in) {  // a finger on a button presses the pointer too: still touch
    in.setTouches(1);
    in.setPointerButton(true);
  });
  EXPECT_TRUE(visible());
}

TEST_F(TouchControlsTest, TheOptionHoldsThemOnOrOffWhateverIsUsed) {
  for (auto [mode, shown] :
       {std::pair{TouchControlsMode::On, true}, std::pair{TouchControlsMode::Off, false}}) {
    SCOPED_TRACE(shown);
    start(mode);
    EXPECT_EQ(visible(), shown);
    touchOnce();
    EXPECT_EQ(visible(), shown);
    frameWith([](Input& in) { in.setKey("Space", true); });
    EXPECT_EQ(visible(), shown);
  }
}

// The player's states still show and hide the launch and glitch buttons while all four are hidden.
TEST_F(TouchControlsTest, HiddenButtonsKeepTheirOwnActiveFlags) {
  start(TouchControlsMode::Auto);
  EXPECT_TRUE(hud().launchButton->object().active());
  EXPECT_FALSE(visible());
  hud().launchButton->click();  // refused: hidden
  EXPECT_EQ(player().curState, "PlayerIdle_State");
}

}  // namespace
}  // namespace bf::test
