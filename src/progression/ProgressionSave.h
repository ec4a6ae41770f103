// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The live upgrade levels and banked points of a scene, and the operations that save them to and load them
// from the progression file. Every field starts at 0 unless the scene sets it.
#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "progression/ProgressionData.h"

namespace bf {

template <class T>
class Describe;

// Its fields are the record's (Rockets adds to the player's glitches).
class ProgressionSave : public Component, public ProgressionData {
 public:
  std::optional<ProgressionData> data;  // the record last written or read through this store

  // Saves the fields, then reads the file back into `data`.
  void SaveGame();
  // Takes every field from the progression file; with no file, or one that cannot be read, nothing changes.
  void LoadGame();
  // Deletes the progression file and, when it is left empty, the save folder.
  void DeleteFile();

  static void describe(Describe<ProgressionSave>& d);
};

}  // namespace bf
