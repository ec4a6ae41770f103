// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chosen character of a scene (shape, materials and the character's attributes), saved to and loaded from
// the character choice file; its load also carries the choice into CharacterChoices. Fields start at 0 or
// false unless the scene sets them.
#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "progression/ChoiceData.h"

namespace bf {

template <class T>
class Describe;

// Its fields are the record's. FirstTime is stored as it is at the moment of saving; picking a character in
// the panel changes CharacterChoices, not this.
class ChoiceSave : public Component, public ChoiceData {
 public:
  std::optional<ChoiceData> data;  // the record last written or read through this store

  // Saves the fields, then reads the file back into `data`.
  void SaveGame();
  // Takes every field from the character choice file and copies them into CharacterChoices; with no file, or
  // one that cannot be read, nothing changes (CharacterChoices neither).
  void LoadGame();
  // Copies the eleven choice fields into CharacterChoices.
  void SetCharacterChoices();

  static void describe(Describe<ChoiceSave>& d);
};

}  // namespace bf
