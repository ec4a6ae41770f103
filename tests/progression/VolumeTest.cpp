// SPDX-License-Identifier: GPL-3.0-or-later
// The sound panel on a fixture menu: three sliders bound to SetVolume, a close button that saves the settings
// file, and the game's mixer.
#include <gmock/gmock.h>

#include "SaveTestUtil.h"
#include "platform/audio/AudioMixer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "progression/GameSettings.h"
#include "progression/SaveSystem.h"

namespace bf::test {
namespace {

// Follows a volume from the settings file to the sliders, the mixer and back to the file. store()
// writes the file and must run before openMenu(), whose scene reads it; openPanel() then activates
// the panel and runs a frame so that its components can start. Expected mixer values are decibels,
// 20 * log10(volume): 1 gives 0, 0.5 about -6.02, 0.1 gives -20.
class VolumeTest : public EngineFixture {
 protected:
  // The effects volume comes before the music here, while the file holds master, music, effects.
  void store(float master, float sfx, float music) {
    loadJson(R"({"objects": [{"name": "S", "components": [{"type": "GameSettings"}]}]})");
    GameSettings& s = *obj("S").getComponent<GameSettings>();
    s.MasterVol = master, s.SoundFXVol = sfx, s.MusicVol = music;
    ASSERT_TRUE(SaveSystem::SaveSettings(*engine, s));
  }
  void openMenu() {
    loadFixture("progression/sound.json");
    engine->log().take();
  }
  void openPanel() {
    obj("Menu/SoundPanel").setActive(true);
    frames(1);
  }
  Slider& slider(const std::string& name) { return *obj("Menu/SoundPanel/" + name).getComponent<Slider>(); }
  float mixer(const char* parameter) {
    // 99 is a value no test expects, so a parameter that was not read cannot pass for 0.
    float v = 99;
    EXPECT_TRUE(engine->system<AudioMixer>().GetFloat(parameter, v));
    return v;
  }
  GameSettings& settings() { return *obj("Stores").getComponent<GameSettings>(); }
  int count(const std::string& text) {
    int n = 0;
    for (const auto& l : engine->log().captured()) n += l.text == text;
    return n;
  }
};

TEST_F(VolumeTest, TheStoredVolumesGoBackOnTheSlidersAndTheMixerWhenThePanelFirstOpens) {
  store(1.0f, 0.5f, 0.1f);
  openMenu();
  EXPECT_EQ(mixer("MasterVol"), 0);  // nothing before the panel opens
  openPanel();
  EXPECT_EQ(slider("Master").value(), 1.0f);
  EXPECT_EQ(slider("Effects").value(), 0.5f);
  EXPECT_EQ(slider("Music").value(), 0.1f);
  EXPECT_FLOAT_EQ(mixer("MasterVol"), 0);
  EXPECT_NEAR(mixer("SFXVol"), -6.0206f, 1e-4);
  EXPECT_FLOAT_EQ(mixer("BackgroundVol"), -20);
  EXPECT_EQ(count("Set Volumes"), 1);
  obj("Menu/SoundPanel").setActive(false);
  openPanel();
  // Opening the panel a second time does not apply the stored volumes again.
  EXPECT_EQ(count("Set Volumes"), 1);
}

TEST_F(VolumeTest, MovingTheEffectsSliderChangesTheMixerAndTheStoreButNotTheFile) {
  store(1.0f, 0.5f, 0.1f);
  // Taken after store() and before the menu, so that a write by either opening or moving would
  // show.
  const Bytes before = readBytes(dataDir.path() / "Saves/settings.data");
  openMenu();
  openPanel();
  slider("Effects").setValue(0.01f);
  // 20 * log10(0.01) is -40.
  EXPECT_FLOAT_EQ(mixer("SFXVol"), -40);
  EXPECT_EQ(settings().SoundFXVol, 0.01f);
  EXPECT_FLOAT_EQ(mixer("MasterVol"), 0);
  EXPECT_EQ(readBytes(dataDir.path() / "Saves/settings.data"), before);
}

TEST_F(VolumeTest, ClosingThePanelSavesTheVolumesForTheNextStart) {
  openMenu();
  openPanel();
  slider("Master").setValue(0.5f);
  slider("Music").setValue(0.25f);
  obj("Menu/SoundPanel/Close").getComponent<Button>()->click();
  const Bytes b = readBytes(dataDir.path() / "Saves/settings.data");
  // The length is asserted first because the offsets below hold for this layout.
  ASSERT_EQ(b.size(), 168u);
  EXPECT_EQ(f32At(b, 155), 0.5f);   // MasterVol
  EXPECT_EQ(f32At(b, 159), 0.25f);  // MusicVol
  EXPECT_EQ(f32At(b, 163), 0.75f);  // SoundFXVol: what the slider showed, never moved

  openMenu();
  openPanel();
  EXPECT_EQ(slider("Master").value(), 0.5f);
  EXPECT_EQ(slider("Music").value(), 0.25f);
  // 20 * log10(0.25) is about -12.04, now read from the file that the close button wrote.
  EXPECT_NEAR(mixer("BackgroundVol"), -12.0412f, 1e-4);
}

// The store takes what the sliders show, so that closing the panel never saves a volume the player did not
// see.
TEST_F(VolumeTest, WithoutAFileTheSlidersKeepTheirSceneValuesAndTheStoreFollowsThem) {
  openMenu();
  openPanel();
  // Said once, when the store looked for it on creation: the sliders do not say it again.
  EXPECT_EQ(count("Save file not found in " + dataDir.str() + "/Saves/settings.data"), 0);
  EXPECT_EQ(slider("Master").value(), 0.75f);
  EXPECT_EQ(settings().MasterVol, 0.75f);
  EXPECT_EQ(settings().SoundFXVol, 0.75f);
  EXPECT_EQ(mixer("MasterVol"), 0);
  EXPECT_EQ(count("Set Volumes"), 0);
}

TEST_F(VolumeTest, ADamagedFileIsRefusedAndThePanelKeepsItsValues) {
  std::filesystem::create_directories(dataDir.path() / "Saves");
  // The zeros are as long as a real settings file, 168 bytes, so the refusal has to come from the
  // content. Read as volumes they would have put the sliders at 0.
  writeBytes(dataDir.path() / "Saves/settings.data", Bytes(168, 0));
  openMenu();
  openPanel();
  EXPECT_EQ(slider("Effects").value(), 0.75f);
  EXPECT_EQ(mixer("SFXVol"), 0);
  EXPECT_EQ(count("Set Volumes"), 0);
  EXPECT_EQ(settings().SoundFXVol, 0.75f);
}

TEST_F(VolumeTest, ThePlaySceneGameManagersPutTheStoredVolumesOnTheMixerAsTheSceneStarts) {
  store(0.5f, 1.0f, 0.1f);
  // Set to 0 first, so that the -6.02 below must come from the scene's start, with no sound panel
  // involved.
  engine->system<AudioMixer>().SetFloat("MasterVol", 0);
  loadJson(R"({"objects": [{"name": "Stores", "components": [{"type": "GameSettings"}]},
                           {"template": "GameManagers", "name": "GameManagers"}]})");
  EXPECT_NEAR(mixer("MasterVol"), -6.0206f, 1e-4);
  EXPECT_FLOAT_EQ(mixer("SFXVol"), 0);
  EXPECT_FLOAT_EQ(mixer("BackgroundVol"), -20);
}

// The game's own sound panel, in the main menu and in the pause menu: a moved volume is saved however the
// panel is put away (its CLOSE button, Escape, leaving the scene, quitting the game).
enum class Closing { Button, Escape, LeaveScene, Quit };
struct ClosingCase {
  const char* name;
  const char* scene;
  Closing how;
};

class SoundPanelClosing : public ::testing::TestWithParam<ClosingCase> {};

TEST_P(SoundPanelClosing, AMovedVolumeIsSavedHoweverThePanelCloses) {
  const ClosingCase& c = GetParam();
  const bool paused = std::string(c.scene) == "Practice";
  const std::string panel = paused ? "PauseCanvas/SoundPanel" : "SoundPanel";
  TempDir data;
  {
    EngineConfig cfg;
    cfg.dataDir = data.str();
    Engine engine(cfg);
    engine.log().setConsole(false);
    ASSERT_TRUE(engine.loadSceneNow(c.scene).ok());
    auto run = [&](float seconds) {
      for (int i = 0; i < int(seconds * 60); ++i) {
        engine.input().beginFrame();
        engine.frame();
      }
    };
    auto press = [&](std::string_view k) {
      for (bool held : {true, false}) {
        engine.input().beginFrame();
        engine.input().setKey(k, held);
        engine.frame();
      }
    };
    run(paused ? 7.0f : 0.5f);
    if (paused) {
      press("Escape");
      run(0.5f);
      ASSERT_TRUE(
          callOperation(*engine.resolvePath("PauseCanvas"), "PauseMenuAnimController", "OptionOn", nullptr)
              .empty());
      ASSERT_TRUE(
          callOperation(*engine.resolvePath("PauseCanvas"), "PauseMenuAnimController", "SoundOn", nullptr)
              .empty());
    } else {
      ASSERT_TRUE(callOperation(*engine.resolvePath("Menu"), "MainMenu", "SFXOn", nullptr).empty());
    }
    run(1.0f);
    Object* effects = engine.resolvePath(panel + "/Frame/Box/Content/SoundContent/Volumes/Effects");
    ASSERT_NE(effects, nullptr);
    ASSERT_TRUE(effects->activeInTree());
    effects->getComponent<Slider>()->setValue(0.25f);
    run(0.2f);
    switch (c.how) {
      case Closing::Button:
        engine.resolvePath(panel + "/Frame/Box/Close")->getComponent<Button>()->click();
        break;
      case Closing::Escape:
        engine.system<UiSystem>().setSelected(effects->getComponent<Slider>());
        press("Escape");
        break;
      case Closing::LeaveScene:
        ASSERT_TRUE(engine.loadSceneNow("Title").ok());
        break;
      case Closing::Quit:
        break;
    }
    run(1.5f);
    if (c.how == Closing::Button || c.how == Closing::Escape) {
      EXPECT_FALSE(effects->activeInTree()) << "the panel is put away";
    }
  }
  EngineConfig cfg;
  cfg.dataDir = data.str();
  Engine later(cfg);
  later.log().setConsole(false);
  auto saved = SaveSystem::LoadSettings(later);
  ASSERT_TRUE(saved.has_value());
  EXPECT_FLOAT_EQ(saved->SoundFXVol, 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Ways, SoundPanelClosing,
                         ::testing::Values(ClosingCase{"MenuButton", "MainMenu", Closing::Button},
                                           ClosingCase{"MenuEscape", "MainMenu", Closing::Escape},
                                           ClosingCase{"MenuLeft", "MainMenu", Closing::LeaveScene},
                                           ClosingCase{"MenuQuit", "MainMenu", Closing::Quit},
                                           ClosingCase{"PauseButton", "Practice", Closing::Button},
                                           ClosingCase{"PauseEscape", "Practice", Closing::Escape},
                                           ClosingCase{"PauseLeft", "Practice", Closing::LeaveScene},
                                           ClosingCase{"PauseQuit", "Practice", Closing::Quit}),
                         [](const ::testing::TestParamInfo<ClosingCase>& c) {
                           return std::string(c.param.name);
                         });

}  // namespace
}  // namespace bf::test
