// SPDX-License-Identifier: GPL-3.0-or-later
// Character selection on a fixture menu: three character buttons with six stat labels each, a manager outside
// the character panel, and a highlight panel with four shape material buttons, two highlight material buttons
// and their markers. Picks go through the buttons' bindings; the character choice file is read byte by byte.
#include <gmock/gmock.h>

#include <fstream>

#include "SaveTestUtil.h"
#include "attributes/PlayerStats.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progression/CharacterChoices.h"
#include "progression/CharacterSelection.h"
#include "progression/ChoiceSave.h"
#include "progression/TransformHighlightImage.h"

namespace bf::test {
namespace {

class CharacterTest : public EngineFixture {
 protected:
  void open() { loadFixture("progression/characters.json"); }
  void openPanel(const std::string& panel) {
    obj("Menu/" + panel).setActive(true);
    frames(1);
  }
  void press(const std::string& path) { obj(path).getComponent<Button>()->click(); }
  ChoiceSave& store() { return *obj("Stores").getComponent<ChoiceSave>(); }
  CharacterSelection& character(const std::string& name) {
    return *obj("Menu/CharacterPanel/" + name).getComponent<CharacterSelection>();
  }
  std::string stat(const std::string& name, int i) {
    return toUtf8(obj("Menu/CharacterPanel/" + name + "/S" + std::to_string(i)).getComponent<Text>()->text);
  }
  Bytes file() { return readBytes(dataDir.path() / "Saves/char.data"); }
  Selectable* selected() { return engine->system<UiSystem>().selected(); }
};

TEST_F(CharacterTest, PickingTheCapsuleTakesEffectAtOnceAndIsSaved) {
  open();
  openPanel("CharacterPanel");
  press("Menu/CharacterPanel/Capsule");

  EXPECT_EQ(store().ShapeType, 1);
  EXPECT_EQ(store().Speed, 2.5f);
  EXPECT_EQ(store().Lives, 2);
  EXPECT_EQ(CharacterChoices::of(*engine).ShapeType, 1);
  EXPECT_EQ(CharacterChoices::of(*engine).Breakability, 3);
  EXPECT_EQ(CharacterChoices::of(*engine).Lives, 2);
  EXPECT_TRUE(CharacterChoices::of(*engine).FirstTime);
  // The file remembers that the values were chosen, so the next start of the game keeps them too.
  EXPECT_TRUE(store().FirstTime);
  EXPECT_EQ(store().ShapeIndex, 0);

  const Bytes b = file();
  ASSERT_EQ(b.size(), 289u);
  EXPECT_EQ(i32At(b, 247), 1);
  EXPECT_EQ(f32At(b, 259), 2.5f);
  EXPECT_EQ(i32At(b, 275), 3);
  EXPECT_EQ(i32At(b, 283), 2);
  EXPECT_EQ(b[287], 1);
  EXPECT_TRUE(logged("Shape Data has been Saved!"));
  EXPECT_EQ(store().data, ChoiceData(store()));
}

TEST_F(CharacterTest, TheNextStartBringsTheChosenCharacterBackWithItsOwnValues) {
  open();
  character("Cube").SetCharacter(2);
  character("Sphere").SetHighlightMat(1);
  CharacterChoices::of(*engine) = {};
  open();
  EXPECT_EQ(CharacterChoices::of(*engine).ShapeType, 2);
  EXPECT_EQ(CharacterChoices::of(*engine).Bounciness, 5);
  EXPECT_EQ(CharacterChoices::of(*engine).HighlightIndex, 1);
  EXPECT_TRUE(CharacterChoices::of(*engine).FirstTime);
}

TEST_F(CharacterTest, AMaterialPickKeepsTheCharacterAndMovesItsMarker) {
  open();
  character("Capsule").SetCharacter(1);
  openPanel("HighlightPanel");
  press("Menu/HighlightPanel/M3");

  EXPECT_EQ(store().ShapeIndex, 3);
  EXPECT_EQ(CharacterChoices::of(*engine).ShapeIndex, 3);
  EXPECT_EQ(store().ShapeType, 1);
  EXPECT_EQ(CharacterChoices::of(*engine).Speed, 2.5f);
  const Bytes b = file();
  EXPECT_EQ(i32At(b, 251), 3);
  EXPECT_EQ(i32At(b, 247), 1);
  auto& markers = *obj("Menu/HighlightPanel").getComponent<TransformHighlightImage>();
  EXPECT_EQ(markers.MIndex, 3);
  EXPECT_EQ(obj("Menu/HighlightPanel/MMarker").position(), obj("Menu/HighlightPanel/M3").position());

  press("Menu/HighlightPanel/H1");
  EXPECT_EQ(i32At(file(), 255), 1);
  EXPECT_EQ(markers.HIndex, 1);
  EXPECT_EQ(obj("Menu/HighlightPanel/HMarker").position(), obj("Menu/HighlightPanel/H1").position());
}

// Label 0-2 in the general float form, 3-5 in decimal.
TEST_F(CharacterTest, TheSixLabelsShowTheCharacterValues) {
  open();
  openPanel("CharacterPanel");
  // The labels follow the file's order from Speed to Glitches and leave Lives out: the capsule has
  // 2 lives, but its last label reads 1.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"Sphere", {"1", "1.5", "1", "4", "1", "1"}},
      {"Capsule", {"2.5", "1", "0.75", "2", "3", "1"}},
      {"Cube", {"0.5", "0.75", "1.5", "5", "2", "2"}},
  };
  for (const auto& [name, labels] : cases)
    for (int i = 0; i < 6; ++i) EXPECT_EQ(stat(name, i), labels[size_t(i)]) << name << " label " << i;
}

TEST_F(CharacterTest, OpeningTheMenuSelectsTheStoredCharacterAndPlacesTheMarkers) {
  open();
  character("Cube").SetCharacter(2);
  character("Cube").SetShapeMat(2);
  CharacterChoices::of(*engine) = {};
  open();
  EXPECT_EQ(selected(), obj("Menu/CharacterPanel/Cube").getComponent<Button>());
  EXPECT_FALSE(obj("Menu/CharacterPanel").active());

  openPanel("HighlightPanel");
  EXPECT_EQ(obj("Menu/HighlightPanel/MMarker").position(), obj("Menu/HighlightPanel/M2").position());
  EXPECT_EQ(obj("Menu/HighlightPanel/HMarker").position(), obj("Menu/HighlightPanel/H0").position());
}

TEST_F(CharacterTest, WithoutAStoredChoiceTheSphereIsSelected) {
  open();
  EXPECT_TRUE(logged("Save file not found in " + dataDir.str() + "/Saves/char.data"));
  EXPECT_EQ(selected(), obj("Menu/CharacterPanel/Sphere").getComponent<Button>());
}

TEST_F(CharacterTest, ADamagedFileIsRefusedAndTheChoiceInMemoryStays) {
  std::filesystem::create_directories(dataDir.path() / "Saves");
  const Bytes junk(289, 0x33);
  writeBytes(dataDir.path() / "Saves/char.data", junk);
  CharacterChoices::of(*engine).ShapeType = 1;
  open();
  EXPECT_EQ(CharacterChoices::of(*engine).ShapeType, 1);
  EXPECT_EQ(store().ShapeType, 0);
  EXPECT_EQ(selected(), obj("Menu/CharacterPanel/Capsule").getComponent<Button>());
  EXPECT_EQ(file(), junk);
}

// A character file whose values are out of range (a Control of 3e38 carries the player's position to
// infinity) is refused as a damaged one is: nothing is taken from it, the choice in memory stays, the file is
// left alone.
TEST_F(CharacterTest, AFileWithACharacterValueOutOfRangeIsRefusedAndTheChoiceInMemoryStays) {
  std::filesystem::create_directories(dataDir.path() / "Saves");
  ChoiceData huge;
  huge.FirstTime = true, huge.Speed = 1, huge.Control = 3e38f, huge.ItemDraw = 1;
  const Bytes bytes = encodeRecord(huge);
  writeBytes(dataDir.path() / "Saves/char.data", bytes);
  CharacterChoices::of(*engine).ShapeType = 1;
  CharacterChoices::of(*engine).Control = 1;
  open();
  EXPECT_EQ(CharacterChoices::of(*engine).Control, 1);
  EXPECT_EQ(CharacterChoices::of(*engine).ShapeType, 1);
  EXPECT_EQ(store().Control, 0);
  EXPECT_TRUE(logged("[saves] cannot read " + dataDir.str() +
                     "/Saves/char.data: byte 263: the value of Control is "
                     "3e+38; it must be from 0 to 100"));
  EXPECT_EQ(file(), bytes);
}

// The menu's character button selects itself when pressed, as any pressed control does; its binding then
// hands the selection to the stored character, so that the panel opens on it.
TEST_F(CharacterTest, TheMainMenuOpensTheCharacterPanelOnTheStoredCharacter) {
  open();
  character("Capsule").SetCharacter(1);
  CharacterChoices::of(*engine) = {};
  ASSERT_TRUE(engine->loadSceneNow("MainMenu").ok());
  frames(2);
  const std::string cards = "CharacterPanel/Frame/Box/Content/CharacterContent/Characters/";
  Button& open = *obj("Menu/Character").getComponent<Button>();
  open.Select();
  open.click();
  frames(30);
  EXPECT_TRUE(obj("CharacterPanel/Frame").active());
  EXPECT_EQ(selected(), obj(cards + "Capsule").getComponent<Button>());
  EXPECT_EQ(toUtf8(obj(cards + "Capsule/Stats/Speed").getComponent<Text>()->text), "2.5");
}

// The manager opens the panel only to select the chosen card, and closes it again even in a scene that puts
// it active.
TEST_F(CharacterTest, FirstActivationLeavesThePanelClosedEvenWhenTheSceneOpensIt) {
  std::ifstream in(fixturePath("progression/characters.json"));
  json scene = json::parse(in);
  for (json& o : scene["objects"])
    if (o["name"] == "Menu")
      for (json& c : o["children"])
        if (c["name"] == "CharacterPanel") c["active"] = true;
  loadJson(scene.dump());
  EXPECT_FALSE(obj("Menu/CharacterPanel").active());
  EXPECT_EQ(selected(), obj("Menu/CharacterPanel/Sphere").getComponent<Button>());
}

// On a fresh install the panel shows the sphere's card as chosen: a run from the menu plays that card's
// values, not the starter values, and nothing is saved until the player picks.
TEST_F(CharacterTest, WithNothingChosenTheRunPlaysTheCardShownAsChosen) {
  ASSERT_TRUE(engine->loadSceneNow("MainMenu").ok());
  frames(2);
  const std::string cards = "CharacterPanel/Frame/Box/Content/CharacterContent/Characters/";
  const CharacterSelection& card = *obj(cards + "Sphere").getComponent<CharacterSelection>();
  const int32_t bounces = card.Bounciness;
  const float control = card.Control;
  EXPECT_FALSE(std::filesystem::exists(dataDir.path() / "Saves/char.data"));
  ASSERT_TRUE(engine->loadSceneNow("Play").ok());
  frames(2);
  const PlayerStats* stats = engine->findFirst<PlayerStats>();
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->Bounciness, bounces);
  EXPECT_FLOAT_EQ(stats->Control, control);
}

}  // namespace
}  // namespace bf::test
