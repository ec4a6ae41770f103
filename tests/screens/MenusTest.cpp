// SPDX-License-Identifier: GPL-3.0-or-later
// The main and pause menus' panel switches, the scene loads, the how-to-play pager and its fade, the
// transition canvas hidden on its first frame, and a canvas given the scene's camera.
#include <gtest/gtest.h>

#include <fstream>

#include "ScreensFixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/HowToPanelanim.h"
#include "screens/MainMenu.h"
#include "screens/PauseMenuAnimController.h"

namespace bf::test {
namespace {

// Builds one small scene with both menus, the pager and its fade, where every panel is an animated
// object of its own. Tests call operations by name and then read the animator parameters.
class Menus : public ScreensFixture {
 protected:
  void SetUp() override {
    std::string objects;
    // Each entry ends with a comma because Options is appended after the loop as the last panel.
    // Without it the joined text would not be valid JSON.
    for (auto n : {"Texts", "Board", "Trophies", "Character", "Highlight", "Sound", "Credits", "Shop"})
      objects += animated(n) + ",\n";
    // Options gets two animators, which the panel field test needs. The pause menu's own field
    // points at Texts, so a later test can see it replaced by the animator on Pause.
    loadJson(R"({"objects": [)" + objects + animated("Options", 2) + R"(,
      {"name": "Menu", "components": [{"type": "MainMenu", "TextGlitchesanim": "Texts", "Leaderboardanim": "Board",
        "Achievementanim": "Trophies", "Optionsanim": "Options", "CharacterPanelAnim": "Character",
        "HighlightPanelAnim": "Highlight", "SFXPanelAnim": "Sound", "CreditsAnim": "Credits", "Shopanim": "Shop"},
        {"type": "Load_Scene"}]},
      {"name": "Pause", "components": [{"type": "Animator", "controller": "Test/Menu"},
        {"type": "PauseMenuAnimController", "PauseMenuanim": "Texts", "Optionanim": "Options", "SFXanim": "Sound"}]},
      {"name": "HowTo", "components": [{"type": "Animator", "controller": "Test/Menu"},
        {"type": "HowToPanelanim", "fadeanim": "Fade"}]},
      {"name": "Fade", "components": [{"type": "Animator", "controller": "Test/Menu"}, {"type": "FadeFalse"}]}]})");
  }
  MainMenu& menu() { return *obj("Menu").getComponent<MainMenu>(); }
};

TEST_F(Menus, TheMenuStartsWithItsTextsAndEntriesGlitchingAndOffGlitchesStopsThem) {
  for (auto [path, p] : {std::pair{"Texts", "StartGlitches"},
                         {"Trophies", "Acheivements_Glitching"},
                         {"Board", "Leaderboards_Glitching"}})
    EXPECT_EQ(param(path, p), true) << p;
  call("Menu", "MainMenu.offGlitches");
  for (auto [path, p] : {std::pair{"Texts", "StartGlitches"},
                         {"Trophies", "Acheivements_Glitching"},
                         {"Board", "Leaderboards_Glitching"}})
    EXPECT_EQ(param(path, p), false) << p;
}

// Each row: the On and Off operations, the panel's object and its parameter.
TEST_F(Menus, EachPanelPairSetsItsOwnParameter) {
  const struct {
    const char* on;
    const char* off;
    const char* path;
    const char* parameter;
  } cases[] = {
      {"MainMenu.OptionsOn", "MainMenu.OptionsOff", "Options", "Options_Glitching"},
      {"MainMenu.CharacterOn", "MainMenu.CharacterOff", "Character", "CharacterText_Glitching"},
      {"MainMenu.HighlightOn", "MainMenu.HighlightOff", "Highlight", "Highlight_Glitching"},
      {"MainMenu.SFXOn", "MainMenu.SFXOff", "Sound", "SFX_Glitching"},
      {"MainMenu.CreditsOn", "MainMenu.CreditsOff", "Credits", "Credits_Glitching"},
      {"MainMenu.ShopOn", "MainMenu.ShopOff", "Shop", "Shop_Glitching"},
      {"PauseMenuAnimController.OptionOn", "PauseMenuAnimController.OptionsOff", "Options",
       "Options_Glitching"},
      {"PauseMenuAnimController.SoundOn", "PauseMenuAnimController.SoundOff", "Sound", "Sound_Glitching"},
      {"PauseMenuAnimController.PauseOn", "PauseMenuAnimController.PauseOff", "Pause", "Pause_Glitching"},
  };
  for (const auto& c : cases) {
    std::string owner = std::string(c.on).rfind("MainMenu", 0) == 0 ? "Menu" : "Pause";
    call(owner, c.on);
    call(owner, c.on);
    EXPECT_EQ(param(c.path, c.parameter), true) << c.on << " twice";
    call(owner, c.off);
    EXPECT_EQ(param(c.path, c.parameter), false) << c.off;
  }
}

TEST_F(Menus, APanelFieldEndsUpAtTheFirstAnimatorOfItsObject) {
  auto animators = obj("Options").getComponents<Animator>();
  ASSERT_EQ(animators.size(), 2u);
  menu().Optionsanim = animators[1];
  menu().OptionsOn();
  EXPECT_EQ(menu().Optionsanim.get(), animators[0]);
  EXPECT_TRUE(animators[0]->BoolParameter("Options_Glitching"));
  EXPECT_FALSE(animators[1]->BoolParameter("Options_Glitching"));
}

TEST_F(Menus, ThePauseMenuTakesItsOwnAnimatorOnFirstActivation) {
  auto& pause = *obj("Pause").getComponent<PauseMenuAnimController>();
  // The scene named Texts for this field, so finding the animator of Pause here shows that
  // activation overwrote the loaded reference.
  EXPECT_EQ(pause.PauseMenuanim.get(), &anim("Pause")) << "the scene pointed it at another object";
  pause.PauseOn();
  EXPECT_EQ(param("Pause", "Pause_Glitching"), true);
  EXPECT_EQ(param("Texts", "Pause_Glitching"), false);
}

TEST_F(Menus, ScenesLoadByNameAndByBuildIndex) {
  // The argument is kept as JSON so that one table can hold a scene name, a build index or null
  // for an operation called without a value.
  const struct {
    const char* op;
    json arg;
    const char* scene;
  } cases[] = {
      {"MainMenu.LoadGame", "Play", "Play"},
      {"MainMenu.LoadMainMenu", nullptr, "MainMenu"},
      {"Load_Scene.LoadGame", 2, "Play"},
      {"Load_Scene.LoadGame", 0, "Title"},
  };
  for (const auto& c : cases) {
    // The previous row's load replaced the scene and its Menu object, so the fixture scene is
    // built again for each row.
    SetUp();
    call("Menu", c.op, c.arg);
    // The scene name is read only after a frame has run, which gives the requested load its chance
    // to happen.
    engine->frame();
    EXPECT_EQ(sceneName(), c.scene) << c.op << " " << c.arg.dump();
  }
}

TEST_F(Menus, QuitAsksTheApplicationToQuit) {
  EXPECT_FALSE(engine->app().quitRequested());
  call("Menu", "MainMenu.Quit");
  EXPECT_TRUE(engine->app().quitRequested());
}

TEST_F(Menus, ThePagerMovesOneAPageAndOnlyFadeFalseEndsTheFade) {
  auto& pager = *obj("HowTo").getComponent<HowToPanelanim>();
  for (const char* op : {"HowToPanelanim.IncreaseInt", "HowToPanelanim.IncreaseInt",
                         "HowToPanelanim.IncreaseInt", "HowToPanelanim.DecreaseInt"}) {
    anim("Fade").SetBoolParameter("isFading", false);  // so that each call is seen setting it again
    call("HowTo", op);
    EXPECT_EQ(param("Fade", "isFading"), true) << op;
  }
  EXPECT_EQ(pager.panelIndex, 2);
  EXPECT_EQ(param("HowTo", "Index"), 2);
  frames(30);
  EXPECT_EQ(param("Fade", "isFading"), true) << "nothing but fadefalse ends the fade";
  call("Fade", "FadeFalse.fadefalse");
  EXPECT_EQ(param("Fade", "isFading"), false);
  for (int i = 0; i < 4; ++i) pager.DecreaseInt();
  EXPECT_EQ(param("HowTo", "Index"), -2) << "the page has no bounds of its own";
}

class Transition : public ScreensFixture {};

TEST_F(Transition, TheCanvasIsHiddenOnItsFirstFrameAndWheneverTransOffIsCalled) {
  TempDir d;
  std::string file = d.str() + "/t.json";
  std::ofstream(file)
      << R"({"objects": [{"name": "TransistionCanvas", "components": [{"type": "TransistionOff"}]}]})";
  ASSERT_TRUE(engine->loadSceneFileNow(file).ok());
  EXPECT_NE(engine->findByName("TransistionCanvas"), nullptr)
      << "active until its first frame, to be found by name";
  engine->frame();
  EXPECT_FALSE(obj("TransistionCanvas").active());
  obj("TransistionCanvas").setActive(true);  // the level flow shows it
  frames(2);
  call("TransistionCanvas", "TransistionOff.TransOff");
  EXPECT_FALSE(obj("TransistionCanvas").active());
}

class Widgets : public ScreensFixture {};

// The panels' glitches and the console's breach drive widget colours.
TEST_F(Widgets, LabelsAndImagesTakeColourAndAlphaTracks) {
  // The label starts green and must end magenta, so all three of its colour channels have to be
  // animated. The pane starts with three different channel values, so a colour written along with
  // its alpha would be noticed.
  loadJson(R"({"objects": [{"name": "Panel", "components": [{"type": "Animator", "controller": "Test/Tint"}],
    "children": [{"name": "Label", "components": [{"type": "Text", "color": [0, 1, 0, 1]}]},
                 {"name": "Pane", "components": [{"type": "Image", "color": [0.2, 0.4, 0.6, 1]}]}]}]})");
  simulate(0.5f);
  EXPECT_EQ(obj("Panel/Label").getComponent<Text>()->color, Color(1, 0, 1, 1));
  Color pane = obj("Panel/Pane").getComponent<Image>()->color;
  // Alpha depends on the moment the track is sampled and gets a tolerance, whereas the untouched
  // blue must still be the 0.6 it was loaded with.
  EXPECT_NEAR(pane.a, 0.25f, 0.02f);
  EXPECT_FLOAT_EQ(pane.b, 0.6f) << "alpha alone leaves the colour";
  EXPECT_FALSE(logged("nothing coloured"));
}

class WorldCam : public ScreensFixture {};

TEST_F(WorldCam, TheCanvasIsDrawnWithTheScenesFirstCamera) {
  // The inactive camera comes first in the list, so getting Cam below shows that inactive cameras
  // are passed over.
  loadJson(R"({"objects": [{"name": "Off", "active": false, "components": [{"type": "Camera"}]},
    {"name": "Cam", "components": [{"type": "Camera"}]},
    {"name": "Ui", "components": [{"type": "Canvas", "renderMode": "camera"}, {"type": "SetWorldCam"}]}]})");
  EXPECT_EQ(obj("Ui").getComponent<Canvas>()->drawingCamera(), &obj("Cam"));
}

}  // namespace
}  // namespace bf::test
