/*
 * Builds the settings record by copying the store's three volumes unchanged.
 */
#include "progression/SettingsData.h"

#include "progression/GameSettings.h"

namespace bf {

SettingsData::SettingsData(const GameSettings& s) : MasterVol(s.MasterVol), MusicVol(s.MusicVol), SoundFXVol(s.SoundFXVol) {}

}  // namespace bf
