#include "progression/ProgressionSave.h"

#include "platform/core/Engine.h"
#include "progression/RecordCodec.h"
#include "progression/SaveSystem.h"

namespace bf {

void ProgressionSave::SaveGame() {
  SaveSystem::SaveProgression(engine(), *this);
  if (auto loaded = SaveSystem::LoadProgression(engine())) data = loaded;
}

void ProgressionSave::LoadGame() {
  const std::string path = SaveSystem::progressionPath(engine());
  if (!SaveSystem::fileExists(path)) {
    SaveSystem::reportMissing(engine(), path);
    return;
  }
  auto loaded = SaveSystem::LoadProgression(engine());
  if (!loaded) return;
  data = loaded;
  Speed = loaded->Speed;
  Control = loaded->Control;
  ItemDraw = loaded->ItemDraw;
  Bounciness = loaded->Bounciness;
  Breakability = loaded->Breakability;
  Rockets = loaded->Rockets;
  Lives = loaded->Lives;
  UpgradePoints = loaded->UpgradePoints;
  TotalPoints = loaded->TotalPoints;
}

void ProgressionSave::DeleteFile() { SaveSystem::DeleteSavedData(engine()); }

void ProgressionSave::describe(Describe<ProgressionSave>& d) {
  using T = ProgressionSave;
  d.field("Speed", &T::Speed)
      .field("Control", &T::Control)
      .field("ItemDraw", &T::ItemDraw)
      .field("Bounciness", &T::Bounciness)
      .field("Breakability", &T::Breakability)
      .field("Rockets", &T::Rockets)
      .field("Lives", &T::Lives)
      .field("UpgradePoints", &T::UpgradePoints)
      .field("TotalPoints", &T::TotalPoints)
      .field("data", &T::data);
  d.op("SaveGame", &T::SaveGame).op("LoadGame", &T::LoadGame).op("DeleteFile", &T::DeleteFile);
}

BF_COMPONENT(ProgressionSave)

}  // namespace bf
