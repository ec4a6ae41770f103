// SPDX-License-Identifier: GPL-3.0-or-later
#include "progression/GameSettings.h"

#include "platform/core/Engine.h"
#include "progression/RecordStore.h"

namespace bf {

void GameSettings::onCreate() {
  engine().app().setVsyncInterval(0);
  engine().app().setTargetFrameRate(FrameRate);
  LoadGame();
}

void GameSettings::SaveGame() {
  changed_ = false;
  SaveSystem::SaveSettings(engine(), *this);
  if (auto loaded = SaveSystem::LoadSettings(engine())) data = loaded;
}

void GameSettings::SaveIfChanged() {
  if (changed_) SaveGame();
}

void GameSettings::onRemoved() {
  SaveIfChanged();
}

void GameSettings::LoadGame() {
  loadRecordInto(*this, SaveSystem::settingsPath(engine()), &SaveSystem::LoadSettings);
}

void GameSettings::describe(Describe<GameSettings>& d) {
  using T = GameSettings;
  d.field("FrameRate", &T::FrameRate);
  describeRecordFields<SettingsData>(d);
  d.op("SaveGame", &T::SaveGame).op("LoadGame", &T::LoadGame);
}

BF_COMPONENT(GameSettings)

}  // namespace bf
