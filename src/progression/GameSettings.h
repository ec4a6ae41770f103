// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The volume settings of a scene (slider values) and the frame rate. On creation it turns vertical sync off,
// asks the engine for FrameRate frames per second and loads the settings file.
#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "progression/SettingsData.h"

namespace bf {

template <class T>
class Describe;

// Its volumes are the record's fields.
class GameSettings : public Component, public SettingsData {
 public:
  int32_t FrameRate = 60;            // frames per second asked of the engine on creation
  std::optional<SettingsData> data;  // the record last written or read through this store

  void onCreate() override;

  // Saves the three volumes, then reads the file back into `data`.
  void SaveGame();
  // Takes the three volumes from the settings file; with no file, or one that cannot be read, nothing
  // changes.
  void LoadGame();
  // A sound panel moved a volume: it is saved when the panel is put away (however it is), or at the latest
  // when the store goes with its scene (another scene loaded, the game quit).
  void noteChanged() { changed_ = true; }
  void SaveIfChanged();
  void onRemoved() override;

  static void describe(Describe<GameSettings>& d);

 private:
  bool changed_ = false;
};

}  // namespace bf
