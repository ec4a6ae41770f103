// SPDX-License-Identifier: GPL-3.0-or-later
#include "progression/SaveSystem.h"

#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <cstring>
#include <set>

#include "platform/core/AtomicFile.h"
#include "platform/core/Engine.h"
#include "progression/ChoiceSave.h"
#include "progression/GameSettings.h"
#include "progression/ProgressionSave.h"
#include "progression/SaveClasses.h"

namespace bf {

namespace {

// These are appended directly to the data path, hence the leading slash; the files must stay
// inside kFolder, the only folder saveRecord creates.
constexpr const char* kFolder = "/Saves";
constexpr const char* kProgressionFile = "/Saves/prog.data";
constexpr const char* kChoiceFile = "/Saves/char.data";
constexpr const char* kSettingsFile = "/Saves/settings.data";

template <class R>
bool saveRecord(Engine& engine, const R& record, const std::string& path, std::string_view savedLine) {
  Status s = ensureFolder(SaveSystem::folderPath(engine));
  // Runs only once the folder is there; otherwise s still holds the folder's error, and that is
  // what gets logged.
  if (s) s = replaceFile(path, encodeRecord(record));
  if (!s) {
    engine.log().error("[saves] could not save " + path + ": " + s.error());
    return false;
  }
  engine.log().info(savedLine);
  return true;
}

template <class R>
std::optional<R> loadRecord(Engine& engine, const std::string& path, std::string_view loadedLine) {
  // A missing file gets its own log line, apart from the one for a file that exists but cannot be
  // read or decoded.
  if (!SaveSystem::fileExists(path)) {
    SaveSystem::reportMissing(engine, path);
    return std::nullopt;
  }
  // Left uninitialised, so only the first *size bytes may be looked at. The decoded className is a
  // view into this buffer and must not outlive the call; the returned record is built from the
  // decoded values instead.
  std::array<uint8_t, kMaxSaveFileSize> buffer;
  Result<size_t> size = readSmallFile(path, buffer);
  if (!size) {
    engine.log().error("[saves] cannot read " + path + ": " + size.error());
    return std::nullopt;
  }
  Result<SaveRecord> decoded = decodeSaveRecord(std::span(buffer).first(*size), gameSaveClasses());
  if (!decoded) {
    engine.log().error("[saves] cannot read " + path + ": " + decoded.error());
    return std::nullopt;
  }
  engine.log().info(loadedLine);
  // Decoding also succeeds for another class, with a null cls if it is not a known one. recordFrom
  // asserts the class, so a mismatch has to stop here. Comparing addresses works because
  // saveClassOf keeps one static object per record type.
  if (decoded->cls != &saveClassOf<R>()) return std::nullopt;
  return recordFrom<R>(*decoded);
}

}  // namespace

std::string SaveSystem::folderPath(Engine& engine) {
  return engine.app().dataFolder() + kFolder;
}
std::string SaveSystem::progressionPath(Engine& engine) {
  return engine.app().dataFolder() + kProgressionFile;
}
std::string SaveSystem::choicePath(Engine& engine) {
  return engine.app().dataFolder() + kChoiceFile;
}
std::string SaveSystem::settingsPath(Engine& engine) {
  return engine.app().dataFolder() + kSettingsFile;
}

bool SaveSystem::fileExists(const std::string& path) {
  // Any stat failure counts as absent, including a parent folder that may not be searched, and a
  // folder at the path counts as present.
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

namespace {

// The save files this engine has said are missing: a fresh installation has none, which is no fault, and
// every store and slider that looks for one should not say it again.
struct MissingSaves : System {
  explicit MissingSaves(Engine&) {}
  std::set<std::string> told;
};

}  // namespace

void SaveSystem::reportMissing(Engine& engine, const std::string& path) {
  if (engine.system<MissingSaves>().told.insert(path).second)
    engine.log().info("Save file not found in " + path);
}

bool SaveSystem::SaveProgression(Engine& engine, const ProgressionSave& progression) {
  return saveRecord(engine, ProgressionData(progression), progressionPath(engine),
                    "Progression Data has been Saved!");
}

bool SaveSystem::SaveChoices(Engine& engine, const ChoiceSave& choice) {
  return saveRecord(engine, ChoiceData(choice), choicePath(engine), "Shape Data has been Saved!");
}

bool SaveSystem::SaveSettings(Engine& engine, const GameSettings& settings) {
  return saveRecord(engine, SettingsData(settings), settingsPath(engine), "Settings Data has been Saved!");
}

std::optional<ProgressionData> SaveSystem::LoadProgression(Engine& engine) {
  return loadRecord<ProgressionData>(engine, progressionPath(engine), "Progression Data has been Loaded!");
}

std::optional<ChoiceData> SaveSystem::LoadChoices(Engine& engine) {
  return loadRecord<ChoiceData>(engine, choicePath(engine), "Choice Data has been Loaded!");
}

std::optional<SettingsData> SaveSystem::LoadSettings(Engine& engine) {
  return loadRecord<SettingsData>(engine, settingsPath(engine), "Settings Data has been Loaded!");
}

void SaveSystem::DeleteSavedData(Engine& engine) {
  const std::string file = progressionPath(engine);
  // Without a progression file nothing is touched or logged, and the folder stays as it is.
  if (!fileExists(file)) return;
  if (::unlink(file.c_str()) != 0) {
    int err = errno;
    engine.log().error("[saves] could not delete " + file + ": " + std::strerror(err));
    return;
  }
  // Temporary files left by a crash hold nothing that was committed; they must not keep the folder alive.
  for (const std::string& path : {progressionPath(engine), choicePath(engine), settingsPath(engine)})
    (void)removeStaleTemporaries(path);
  const std::string folder = folderPath(engine);
  // rmdir removes only an empty folder, which is why the files inside have to go first.
  if (::rmdir(folder.c_str()) != 0) {
    int err = errno;
    engine.log().error("[saves] could not remove the folder " + folder + ": " + std::strerror(err));
    return;
  }
  // Reached only when both the progression file and the folder are gone.
  engine.log().info("Data has been Deleted!");
}

}  // namespace bf
