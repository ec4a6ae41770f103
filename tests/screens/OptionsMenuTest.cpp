// SPDX-License-Identifier: GPL-3.0-or-later
// The options panel: it shows the player's options, its toggles write them at once, and a key button binds
// the next key pressed after it (not the press on the button itself), refuses a key another action has, and
// keeps the old key on Escape.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/Format.h"
#include "platform/core/PlayerOptions.h"
#include "platform/ui/Text.h"
#include "screens/OptionsMenu.h"

namespace bf::test {
namespace {

class OptionsMenuTest : public EngineFixture {
 protected:
  void SetUp() override {
    file = dataDir.str() + "/config/bitfall.conf";
    engine->app().useOptionsFile(file, defaultPlayerOptions(engine->input().actions()));
    loadJson(R"({"objects": [{"template": "OptionsPanel", "name": "OptionsPanel"}]})");
    // Opened as the menus open it: the panel's frame, and the menu with it, comes in with its glitch.
    obj("OptionsPanel").getComponent<Animator>()->SetBoolParameter("Options_Glitching", true);
    frames(30);
    menu = obj("OptionsPanel/Frame/Box/Content").getComponent<OptionsMenu>();
    ASSERT_NE(menu, nullptr);
  }
  std::string label(const std::string& button) {
    return toUtf8(obj("OptionsPanel/Frame/Box/Content/" + button + "/Label").getComponent<Text>()->text);
  }
  std::string message() {
    return toUtf8(obj("OptionsPanel/Frame/Box/Content/Note").getComponent<Text>()->text);
  }
  // A frame in which this keyboard key went down ("" for none).
  void pressKey(const std::string& name) {
    engine->input().beginFrame();
    engine->input().setPressedKeyName(name);
    engine->frame();
  }
  std::string file;
  OptionsMenu* menu = nullptr;
};

TEST_F(OptionsMenuTest, ShowsTheOptionsAndTogglesWriteThemAtOnce) {
  EXPECT_EQ(label("Fullscreen"), "FULL SCREEN: OFF");
  EXPECT_EQ(label("Gamepad"), "GAMEPAD: ON");
  EXPECT_EQ(label("KeyLaunch"), "LAUNCH: SPACE");
  EXPECT_EQ(label("KeyPause"), "PAUSE: ESCAPE");
  uint64_t revision = engine->app().optionsRevision();
  menu->ToggleFullscreen();
  menu->ToggleReducedFlashing();
  menu->ToggleGamepad();
  EXPECT_EQ(label("Fullscreen"), "FULL SCREEN: ON");
  EXPECT_EQ(label("Flashing"), "REDUCED FLASHING: ON");
  EXPECT_EQ(label("Gamepad"), "GAMEPAD: OFF");
  EXPECT_EQ(engine->app().optionsRevision(), revision + 3) << "the window follows each change";
  PlayerOptions onDisk = loadPlayerOptions(file, defaultPlayerOptions(engine->input().actions())).options;
  EXPECT_TRUE(onDisk.fullscreen);
  EXPECT_TRUE(onDisk.reducedFlashing);
  EXPECT_FALSE(onDisk.gamepad);
}

// The ghost's buttons: on and off, and its visibility round the three levels back to where it was.
TEST_F(OptionsMenuTest, TheGhostIsSwitchedAndItsVisibilityGoesRoundThreeLevels) {
  EXPECT_EQ(label("Ghost"), "GHOST: ON");
  EXPECT_EQ(label("GhostVisibility"), "VISIBLE: MEDIUM");
  menu->ToggleGhost();
  EXPECT_EQ(label("Ghost"), "GHOST: OFF");
  auto next = [&] {
    runScenario(R"([{"click": "OptionsPanel/Frame/Box/Content/GhostVisibility"}])");
    return label("GhostVisibility");
  };
  EXPECT_EQ(next(), "VISIBLE: HIGH");
  PlayerOptions onDisk = loadPlayerOptions(file, defaultPlayerOptions(engine->input().actions())).options;
  EXPECT_FALSE(onDisk.ghost);
  EXPECT_EQ(onDisk.ghostVisibility, GhostVisibility::High);
  EXPECT_EQ(next(), "VISIBLE: LOW");
  EXPECT_EQ(next(), "VISIBLE: MEDIUM");
}

TEST_F(OptionsMenuTest, AKeyButtonBindsTheNextKeyPressed) {
  runScenario(R"([{"click": "OptionsPanel/Frame/Box/Content/KeyLaunch"}])");
  EXPECT_EQ(label("KeyLaunch"), "LAUNCH: ...");
  EXPECT_EQ(message(), "> press a key for LAUNCH (escape: keep it)");
  frames(2);
  EXPECT_EQ(label("KeyLaunch"), "LAUNCH: ...") << "no key yet";
  pressKey("S");
  EXPECT_EQ(label("KeyLaunch"), "LAUNCH: S");
  EXPECT_EQ(message(), "> LAUNCH is now S");
  EXPECT_EQ(loadPlayerOptions(file, defaultPlayerOptions(engine->input().actions())).options.keysOf("launch"),
            (std::vector<std::string>{"S", "Down"}));
}

TEST_F(OptionsMenuTest, AKeyAnotherActionHasIsRefusedAndEscapeKeepsTheOldOne) {
  menu->Rebind(0);
  pressKey("");
  pressKey("W");
  EXPECT_EQ(message(), "> W is already the key for glitch: choose another");
  EXPECT_EQ(label("KeyLaunch"), "LAUNCH: SPACE");
  menu->Rebind(3);
  pressKey("");
  pressKey("Escape");
  EXPECT_EQ(message(), "> unchanged");
  EXPECT_EQ(label("KeyGlitch"), "GLITCH: W");
  EXPECT_EQ(engine->app().options(), defaultPlayerOptions(engine->input().actions()));
}

}  // namespace
}  // namespace bf::test
