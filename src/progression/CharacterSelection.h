// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One selectable character: a button of the character panel carrying the character's attribute values, shown
// in six labels (Speed, Control, ItemDraw, Bounciness, Breakability, Glitches). Its operations, bound to the
// panel's character and material buttons, make the picks: each takes effect at once in CharacterChoices and
// is saved to the character choice file.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "progression/ChoiceData.h"

namespace bf {

class Achievements;
class CharacterManager;
class ChoiceSave;
class Text;

// The character's values are its scene fields, but for Lives, which every character has the same of.
class CharacterSelection : public Component, public CharacterValues {
 public:
  static constexpr int32_t kLives = 2;  // every character starts with two lives

  CharacterSelection() { Lives = kLives; }

  std::vector<Ref<Text>> StatTexts;  // six labels, or none

  // Picks this character as shape type ShapeIndex (0 sphere, 1 capsule, 2 cube) and saves the choice.
  void SetCharacter(int ShapeIndex);
  // Picks shape material s / highlight material h and saves the choice.
  void SetShapeMat(int s);
  void SetHighlightMat(int h);
  // The character's shape type and values into the store, which also marks the choice as made.
  void SetSave(int ShapeIndex);
  // The same into CharacterChoices, for the next run.
  void SetChoices(int ShapeIndex);
  // Saves the character choice file from the store and reads it back into the store's `data`.
  void SaveGame();
  // The six values into the six labels.
  void DisplayText();

  void onCreate() override;
  void onFirstActivation() override;
  static void describe(Describe<CharacterSelection>& d);

 private:
  // This character as shape type `shapeType` into a choice: its values, and the mark that a character was
  // chosen.
  void pickInto(ChoiceData& choice, int shapeType) const;

  using CharacterValues::Lives;
  Ref<ChoiceSave> save;
  Ref<CharacterManager> CharMan;
  Ref<Achievements> achievements;  // a colour picked makes the shape the player's own (Brand Yourself)
};

}  // namespace bf
