// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's save files: "prog.data", "char.data" and "settings.data" in the folder "Saves" of the persistent
// data folder, one record each. Free-standing operations on the main thread; each opens, writes or reads and
// closes its file within the call. Writes are crash-safe (AtomicFile.h): a failed or interrupted save leaves
// the previous file whole and logs an error line naming the file.
#include <optional>
#include <string>

#include "progression/ChoiceData.h"
#include "progression/ProgressionData.h"
#include "progression/SettingsData.h"

namespace bf {

class Engine;
class ProgressionSave;
class ChoiceSave;
class GameSettings;

class SaveSystem {
 public:
  SaveSystem() = delete;

  // Each save writes the store's record and its info line; false (with an error line) when the file could not
  // be written, in which case the file on disk is the one from before.
  static bool SaveProgression(Engine& engine, const ProgressionSave& progression);
  static bool SaveChoices(Engine& engine, const ChoiceSave& choice);
  static bool SaveSettings(Engine& engine, const GameSettings& settings);

  // Each load gives the stored record, or nothing when the file is missing (reportMissing),
  // cannot be read in the layout (an error line saying why; nothing is taken from it and it is left as it is)
  // or holds a record of another class (the info line, then nothing).
  static std::optional<ProgressionData> LoadProgression(Engine& engine);
  static std::optional<ChoiceData> LoadChoices(Engine& engine);
  static std::optional<SettingsData> LoadSettings(Engine& engine);

  // Deletes the progression file, then the folder, which only goes when nothing else is left in it; the other
  // two files are kept. Does nothing when there is no progression file.
  static void DeleteSavedData(Engine& engine);

  static std::string folderPath(Engine& engine);
  static std::string progressionPath(Engine& engine);
  static std::string choicePath(Engine& engine);
  static std::string settingsPath(Engine& engine);
  // Whether anything is at `path` (a store tests for its file before it loads).
  static bool fileExists(const std::string& path);
  // The info line of a load that finds no file ("Save file not found in <path>"), said once per file and
  // engine: a fresh installation has no save files, and the stores and sliders that look for one would say it
  // again.
  static void reportMissing(Engine& engine, const std::string& path);
};

}  // namespace bf
