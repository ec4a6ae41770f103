// SPDX-License-Identifier: GPL-3.0-or-later
#include "progression/ChoiceSave.h"

#include "platform/core/Engine.h"
#include "progression/CharacterChoices.h"
#include "progression/RecordStore.h"

namespace bf {

void ChoiceSave::SaveGame() {
  SaveSystem::SaveChoices(engine(), *this);
  // If the read fails, data keeps the record it had before.
  if (auto loaded = SaveSystem::LoadChoices(engine())) data = loaded;
}

void ChoiceSave::LoadGame() {
  if (loadRecordInto(*this, SaveSystem::choicePath(engine()), &SaveSystem::LoadChoices))
    SetCharacterChoices();
}

void ChoiceSave::SetCharacterChoices() {
  static_cast<ChoiceData&>(CharacterChoices::of(engine())) = *this;
}

void ChoiceSave::describe(Describe<ChoiceSave>& d) {
  using T = ChoiceSave;
  describeRecordFields<ChoiceData>(d);
  d.op("SaveGame", &T::SaveGame)
      .op("LoadGame", &T::LoadGame)
      .op("SetCharacterChoices", &T::SetCharacterChoices);
}

BF_COMPONENT(ChoiceSave)

}  // namespace bf
