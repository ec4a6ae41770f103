// SPDX-License-Identifier: GPL-3.0-or-later
#include "progression/CharacterSelection.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "progression/CharacterChoices.h"
#include "progression/CharacterManager.h"
#include "progression/ChoiceSave.h"
#include "services/Achievements.h"

namespace bf {

namespace {
constexpr size_t kStatLabels = 6;
}

void CharacterSelection::onCreate() {
  save = engine().findFirst<ChoiceSave>(true);
  CharMan = engine().findFirst<CharacterManager>(true);
  achievements = engine().findFirst<Achievements>(true);
}

// An empty list is a valid setup without labels, so it is skipped here before DisplayText would
// log it as a wrong count.
void CharacterSelection::onFirstActivation() {
  if (!StatTexts.empty()) DisplayText();
}

void CharacterSelection::DisplayText() {
  if (StatTexts.size() != kStatLabels)
    engine().log().error("[characters] " + object().path() + " has " + std::to_string(StatTexts.size()) +
                         " stat labels instead of 6");
  // A wrong count is logged but not fatal: missing labels come back as null and are passed over.
  // With four labels, Speed to Bounciness are still shown.
  auto label = [&](size_t i) { return i < StatTexts.size() ? StatTexts[i].get() : nullptr; };
  if (Text* t = label(0)) t->SetFloat(Speed);
  if (Text* t = label(1)) t->SetFloat(Control);
  if (Text* t = label(2)) t->SetFloat(ItemDraw);
  if (Text* t = label(3)) t->SetInt(Bounciness);
  if (Text* t = label(4)) t->SetInt(Breakability);
  if (Text* t = label(5)) t->SetInt(Glitches);
}

// SetSave goes first because it throws on a missing store, before CharacterChoices has changed.
// SaveGame goes last because it writes what the store holds by then.
void CharacterSelection::SetCharacter(int ShapeIndex) {
  SetSave(ShapeIndex);
  SetChoices(ShapeIndex);
  SaveGame();
}

void CharacterSelection::pickInto(ChoiceData& choice, int shapeType) const {
  static_cast<CharacterValues&>(choice) = *this;
  choice.ShapeType = shapeType;
  choice.FirstTime = true;
}

void CharacterSelection::SetSave(int ShapeIndex) {
  if (!save) throwEmptyRef("ChoiceSave");
  // The file must remember that these values were chosen: with the flag left false a restart would bring the
  // chosen shape back with the starter values instead of the character's own.
  pickInto(*save, ShapeIndex);
}

void CharacterSelection::SetChoices(int ShapeIndex) {
  pickInto(CharacterChoices::of(engine()), ShapeIndex);
}

void CharacterSelection::SetShapeMat(int s) {
  if (!save) throwEmptyRef("ChoiceSave");
  save->ShapeIndex = s;
  CharacterChoices::of(engine()).ShapeIndex = s;
  SaveGame();
  if (achievements) achievements->UnlockBrandYourself();
}

void CharacterSelection::SetHighlightMat(int h) {
  if (!save) throwEmptyRef("ChoiceSave");
  save->HighlightIndex = h;
  CharacterChoices::of(engine()).HighlightIndex = h;
  SaveGame();
  if (achievements) achievements->UnlockBrandYourself();
}

void CharacterSelection::SaveGame() {
  if (!save) throwEmptyRef("ChoiceSave");
  save->SaveGame();
}

void CharacterSelection::describe(Describe<CharacterSelection>& d) {
  using T = CharacterSelection;
  d.field("save", &T::save)
      .field("CharMan", &T::CharMan)
      .field("achievements", &T::achievements)
      .field("Speed", &T::Speed)
      .field("Control", &T::Control)
      .field("ItemDraw", &T::ItemDraw)
      .field("Bounciness", &T::Bounciness)
      .field("Breakability", &T::Breakability)
      .field("Glitches", &T::Glitches)
      .field("Lives", &T::Lives)
      .field("StatTexts", &T::StatTexts);
  d.op("SetCharacter", &T::SetCharacter)
      .op("SetShapeMat", &T::SetShapeMat)
      .op("SetHighlightMat", &T::SetHighlightMat)
      .op("SetSave", &T::SetSave)
      .op("SetChoices", &T::SetChoices)
      .op("SaveGame", &T::SaveGame)
      .op("DisplayText", &T::DisplayText);
}

BF_COMPONENT(CharacterSelection)

}  // namespace bf
