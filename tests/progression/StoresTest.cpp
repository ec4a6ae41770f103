// SPDX-License-Identifier: GPL-3.0-or-later
// The in-scene stores of saved data and the CharacterChoices holder, acting through the same calls a scene
// binding or the scenario driver makes.
#include <gtest/gtest.h>

#include <sstream>

#include "SaveTestUtil.h"
#include "platform/app/Scenario.h"
#include "progression/CharacterChoices.h"
#include "progression/ChoiceSave.h"
#include "progression/GameSettings.h"
#include "progression/ProgressionSave.h"

namespace bf::test {
namespace {

class StoresTest : public EngineFixture {
 protected:
  void SetUp() override {
    loadFixture("saves/stores.json");
    saves = dataDir.str() + "/Saves";
  }
  ProgressionSave& progression() { return *obj("Progression").getComponent<ProgressionSave>(); }
  ChoiceSave& choice() { return *obj("Choice").getComponent<ChoiceSave>(); }
  GameSettings& settings() { return *obj("Settings").getComponent<GameSettings>(); }
  std::vector<LogLine> lines() { return engine->log().take(); }
  size_t count(const std::vector<LogLine>& l, const std::string& text) {
    return size_t(std::count_if(l.begin(), l.end(), [&](const LogLine& x) { return x.text == text; }));
  }
  void putFile(const std::string& name, const Bytes& bytes) {
    std::filesystem::create_directories(saves);
    writeBytes(saves + "/" + name, bytes);
  }
  void pickCharacter() {
    ChoiceSave& c = choice();
    c.ShapeType = 2, c.ShapeIndex = 4, c.HighlightIndex = 1, c.Speed = 1.5f, c.Control = 0.75f,
    c.ItemDraw = 2;
    c.Bounciness = 3, c.Breakability = 2, c.Glitches = 1, c.Lives = 4, c.FirstTime = false;
  }

  std::string saves;
};

TEST_F(StoresTest, AFreshInstallationKeepsEveryValueAndSaysOnceWhatIsMissing) {
  // GameSettings loaded on creation.
  auto created = lines();
  EXPECT_EQ(count(created, "Save file not found in " + saves + "/settings.data"), 1u);
  EXPECT_EQ(settings().FrameRate, 60);
  EXPECT_EQ(engine->app().targetFrameRate(), 60);
  EXPECT_EQ(settings().MasterVol, 0);

  progression().LoadGame();
  choice().LoadGame();
  settings().LoadGame();  // said once already
  EXPECT_EQ(lines(),
            (std::vector<LogLine>{{LogLevel::Info, "Save file not found in " + saves + "/prog.data"},
                                  {LogLevel::Info, "Save file not found in " + saves + "/char.data"}}));
  EXPECT_EQ(ProgressionData(progression()), ProgressionData());
  EXPECT_FALSE(progression().data);
  EXPECT_EQ(characterChoicesJson(CharacterChoices::of(*engine)), (json{{"Speed", 0.0},
                                                                       {"Control", 0.0},
                                                                       {"ItemDraw", 0.0},
                                                                       {"Bounciness", 0},
                                                                       {"Breakability", 0},
                                                                       {"Glitches", 0},
                                                                       {"Lives", 0},
                                                                       {"ShapeType", 0},
                                                                       {"ShapeIndex", 0},
                                                                       {"HighlightIndex", 0},
                                                                       {"FirstTime", false}}));
}

TEST_F(StoresTest, GameSettingsTurnsVerticalSyncOffAndAsksForItsFrameRate) {
  engine->app().setVsyncInterval(1);
  putFile("settings.data", fixtureBytes("settings.data"));
  loadJson(
      R"({"objects": [{"name": "Settings", "components": [{"type": "GameSettings", "FrameRate": 30}]}]})");
  EXPECT_EQ(engine->app().vsyncInterval(), 0);
  EXPECT_EQ(engine->app().targetFrameRate(), 30);
  EXPECT_EQ(SettingsData(settings()), fixtureSettings());
  EXPECT_EQ(settings().data, fixtureSettings());
}

TEST_F(StoresTest, WhatOneSceneSavesAnotherSceneLoads) {
  ProgressionSave& p = progression();
  p.Speed = 1, p.Control = 2, p.ItemDraw = 3, p.Bounciness = 4, p.Breakability = 5, p.Rockets = 6,
  p.Lives = 7;
  p.UpgradePoints = 80, p.TotalPoints = 900;
  pickCharacter();
  settings().MasterVol = 0.8f, settings().MusicVol = 0.3f, settings().SoundFXVol = 1;
  const ProgressionData savedP(p);
  const ChoiceData savedC(choice());
  const SettingsData savedS(settings());
  p.SaveGame();
  choice().SaveGame();
  settings().SaveGame();
  EXPECT_EQ(p.data, savedP);
  EXPECT_EQ(choice().data, savedC);
  EXPECT_EQ(settings().data, savedS);
  // Saving does not carry the choice into the holder: only a load does.
  EXPECT_EQ(CharacterChoices::of(*engine).ShapeType, 0);

  loadFixture("saves/stores.json");
  EXPECT_EQ(SettingsData(settings()), savedS);  // loaded on creation
  EXPECT_EQ(ProgressionData(progression()), ProgressionData());
  progression().LoadGame();
  choice().LoadGame();
  EXPECT_EQ(ProgressionData(progression()), savedP);
  EXPECT_EQ(progression().data, savedP);
  EXPECT_EQ(ChoiceData(choice()), savedC);
  EXPECT_EQ(characterChoicesJson(CharacterChoices::of(*engine)), (json{{"Speed", 1.5},
                                                                       {"Control", 0.75},
                                                                       {"ItemDraw", 2.0},
                                                                       {"Bounciness", 3},
                                                                       {"Breakability", 2},
                                                                       {"Glitches", 1},
                                                                       {"Lives", 4},
                                                                       {"ShapeType", 2},
                                                                       {"ShapeIndex", 4},
                                                                       {"HighlightIndex", 1},
                                                                       {"FirstTime", false}}));
}

TEST_F(StoresTest, AfterARestartFirstTimeIsTheStoredValueNotThePick) {
  pickCharacter();
  choice().SaveGame();
  CharacterChoices::of(*engine).FirstTime = true;  // what a pick in the character panel does in memory

  CharacterChoices::of(*engine) = {};  // the app restarts
  loadFixture("saves/stores.json");
  choice().LoadGame();
  EXPECT_FALSE(CharacterChoices::of(*engine).FirstTime);
  EXPECT_EQ(CharacterChoices::of(*engine).ShapeType, 2);
}

// No store takes anything from a file it cannot use, and ChoiceSave does not touch CharacterChoices then.
TEST_F(StoresTest, AMissingForeignOrDamagedFileChangesNoField) {
  const Bytes choiceFile = fixtureBytes("char.data");
  struct Case {
    const char* what;
    std::optional<Bytes> bytes;  // none: no file
  };
  const Case cases[] = {
      {"missing", std::nullopt},
      {"of another class", fixtureBytes("prog.data")},
      {"cut short", Bytes(choiceFile.begin(), choiceFile.begin() + 250)},
      {"a damaged bool",
       [&] {
         Bytes b = choiceFile;
         b[287] = 7;
         return b;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(saves);
    if (c.bytes) putFile("char.data", *c.bytes);
    pickCharacter();
    choice().data.reset();
    CharacterChoices::of(*engine) = {};
    CharacterChoices::of(*engine).Lives = 9;
    choice().LoadGame();
    EXPECT_EQ(ChoiceData(choice()).ShapeIndex, 4);
    EXPECT_EQ(choice().Lives, 4);
    EXPECT_FALSE(choice().data);
    EXPECT_EQ(CharacterChoices::of(*engine).Lives, 9);
    EXPECT_EQ(CharacterChoices::of(*engine).ShapeType, 0);
    if (c.bytes) {
      EXPECT_EQ(readBytes(saves + "/char.data"), *c.bytes);
    }
  }

  putFile("prog.data", Bytes(100, 0));
  progression().TotalPoints = 55;
  progression().LoadGame();
  EXPECT_EQ(progression().TotalPoints, 55);
  putFile("settings.data", fixtureBytes("char.data"));
  settings().MasterVol = 0.5f;
  settings().LoadGame();
  EXPECT_EQ(settings().MasterVol, 0.5f);
  EXPECT_FALSE(settings().data);
}

TEST_F(StoresTest, DeleteFileRemovesTheProgression) {
  progression().TotalPoints = 5;
  progression().SaveGame();
  progression().DeleteFile();
  // prog.data was the sole file, so its folder goes too. With other files beside it the folder
  // stays, as the scenario test below shows.
  EXPECT_FALSE(std::filesystem::exists(saves));
  EXPECT_TRUE(logged("Data has been Deleted!"));
}

TEST_F(StoresTest, TheScenarioDriverCallsTheStoresAndReadsTheHolder) {
  putFile("char.data", fixtureBytes("char.data"));
  ScenarioDriver driver(*engine);
  const json steps = json::parse(R"([
    {"call": "Choice", "op": "ChoiceSave.LoadGame"},
    {"get": "static:CharacterChoices", "field": "ShapeType"},
    {"get": "static:CharacterChoices", "field": "FirstTime"},
    {"set": "Progression", "field": "ProgressionSave.TotalPoints", "value": 321},
    {"call": "Progression", "op": "ProgressionSave.SaveGame"},
    {"get": "Progression", "field": "ProgressionSave.data"},
    {"set": "static:CharacterChoices", "field": "Lives", "value": 3},
    {"call": "Settings", "op": "GameSettings.SaveGame"},
    {"call": "Progression", "op": "ProgressionSave.DeleteFile"},
    {"dump": "static:CharacterChoices"}
  ])");
  std::ostringstream out;
  ASSERT_TRUE(driver.run(steps, out)) << out.str();
  std::istringstream results(out.str());
  std::vector<json> r;
  for (std::string line; std::getline(results, line);) r.push_back(json::parse(line));
  ASSERT_EQ(r.size(), steps.size());
  EXPECT_EQ(r[1]["value"], 2);
  EXPECT_EQ(r[2]["value"], true);
  EXPECT_EQ(r[5]["value"]["TotalPoints"], 321);
  EXPECT_EQ(r[5]["value"]["Speed"], 0);
  EXPECT_EQ(CharacterChoices::of(*engine).Lives, 3);
  EXPECT_TRUE(std::filesystem::exists(saves + "/settings.data"));
  EXPECT_FALSE(std::filesystem::exists(saves + "/prog.data"));
  // `dump` gives every field of the holder at once, as `get` gives them one by one.
  EXPECT_EQ(r[9]["value"]["ShapeType"], 2);
  EXPECT_EQ(r[9]["value"]["Lives"], 3);

  // A value that does not fit its field is refused and changes nothing.
  const ChoiceData before = CharacterChoices::of(*engine);
  for (const char* step : {R"({"set": "static:CharacterChoices", "field": "Lives", "value": 1.5})",
                           R"({"set": "static:CharacterChoices", "field": "Lives", "value": 3000000000})",
                           R"({"set": "static:CharacterChoices", "field": "Speed", "value": 1e39})",
                           R"({"set": "static:CharacterChoices", "field": "FirstTime", "value": 1})",
                           R"({"set": "static:CharacterChoices", "field": "Nope", "value": 1})",
                           R"({"get": "static:CharacterChoices", "field": "Nope"})"})
    EXPECT_TRUE(driver.step(json::parse(step)).contains("error")) << step;
  EXPECT_EQ(static_cast<const ChoiceData&>(CharacterChoices::of(*engine)), before);
}

// Each engine has a chosen character of its own, which starts as a fresh start of the game has it.
TEST(CharacterChoicesHolder, EachEngineHasItsOwnFromAFreshStart) {
  Engine first, second;
  CharacterChoices& chosen = CharacterChoices::of(first);
  chosen.Speed = 2, chosen.Lives = 3, chosen.HighlightIndex = 1, chosen.FirstTime = true;
  EXPECT_EQ(&CharacterChoices::of(first), &chosen);
  const json all = characterChoicesJson(CharacterChoices::of(second));
  EXPECT_EQ(all.size(), 11u);
  for (const auto& [name, value] : all.items())
    EXPECT_TRUE(value == 0 || value == false) << name << " = " << value;
  EXPECT_EQ(characterChoicesJson(chosen)["Lives"], 3);
}

}  // namespace
}  // namespace bf::test
