// SPDX-License-Identifier: GPL-3.0-or-later
#include "progression/ProgressionSave.h"

#include "platform/core/Engine.h"
#include "progression/RecordStore.h"

namespace bf {

void ProgressionSave::SaveGame() {
  SaveSystem::SaveProgression(engine(), *this);
  if (auto loaded = SaveSystem::LoadProgression(engine())) data = loaded;
}

void ProgressionSave::LoadGame() {
  loadRecordInto(*this, SaveSystem::progressionPath(engine()), &SaveSystem::LoadProgression);
}

void ProgressionSave::DeleteFile() {
  SaveSystem::DeleteSavedData(engine());
}

void ProgressionSave::describe(Describe<ProgressionSave>& d) {
  using T = ProgressionSave;
  describeRecordFields<ProgressionData>(d);
  d.op("SaveGame", &T::SaveGame).op("LoadGame", &T::LoadGame).op("DeleteFile", &T::DeleteFile);
}

BF_COMPONENT(ProgressionSave)

}  // namespace bf
