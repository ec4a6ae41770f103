#include "progression/GameSettings.h"

#include "platform/core/Engine.h"
#include "progression/RecordCodec.h"
#include "progression/SaveSystem.h"

namespace bf {

void GameSettings::onCreate() {
  engine().app().setVSyncCount(0);
  engine().app().setTargetFrameRate(FrameRate);
  LoadGame();
}

void GameSettings::SaveGame() {
  SaveSystem::SaveSettings(engine(), *this);
  if (auto loaded = SaveSystem::LoadSettings(engine())) data = loaded;
}

void GameSettings::LoadGame() {
  const std::string path = SaveSystem::settingsPath(engine());
  if (!SaveSystem::fileExists(path)) {
    SaveSystem::reportMissing(engine(), path);
    return;
  }
  auto loaded = SaveSystem::LoadSettings(engine());
  if (!loaded) return;
  data = loaded;
  MasterVol = loaded->MasterVol;
  MusicVol = loaded->MusicVol;
  SoundFXVol = loaded->SoundFXVol;
}

void GameSettings::describe(Describe<GameSettings>& d) {
  using T = GameSettings;
  d.field("FrameRate", &T::FrameRate)
      .field("MasterVol", &T::MasterVol)
      .field("MusicVol", &T::MusicVol)
      .field("SoundFXVol", &T::SoundFXVol)
      .field("data", &T::data);
  d.op("SaveGame", &T::SaveGame).op("LoadGame", &T::LoadGame);
}

BF_COMPONENT(GameSettings)

}  // namespace bf
