// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Application services the game uses: the persistent data folder, quitting, the target frame rate, vertical
// sync, internet reachability and the player's options.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/PlayerOptions.h"

namespace bf {

enum class InternetAccess { None, MobileNetwork, LocalNetwork };

class Application {
 public:
  // The folder for saves, the log and the local services' database; created on first use.
  const std::string& dataFolder() const { return dataPath_; }
  void setDataFolder(std::string p) { dataPath_ = std::move(p); }

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  int targetFrameRate() const { return targetFrameRate_; }
  // -1 or 0 mean "as fast as the display allows" (the window then uses vertical sync or 60).
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int vsyncInterval() const { return vsyncInterval_; }
  void setVsyncInterval(int n) { vsyncInterval_ = n; }

  // Probed from the system's network interfaces unless overridden (tests, --offline).
  InternetAccess internetAccess() const;
  void overrideInternetAccess(std::optional<InternetAccess> r) { reachOverride_ = r; }

  // The player's options as their file holds them (PlayerOptions.h). With no file in use (tests, headless
  // runs) they are the defaults and changes are not written.
  const PlayerOptions& options() const { return options_; }
  void useOptionsFile(std::string path, PlayerOptions loaded) {
    optionsPath_ = std::move(path);
    options_ = std::move(loaded);
  }
  // Changes the options and writes their file; the change counts for the backend (optionsRevision) even when
  // the file could not be written.
  Status setOptions(const PlayerOptions& o);
  uint64_t optionsRevision() const { return optionsRevision_; }

  // Runs with --offline: the outside services fail as they would with no network.
  bool offline() const { return offline_; }
  void setOffline(bool on) { offline_ = on; }

  // Runs with --debug: the testers' tools (the in-game debug panel) may be opened.
  bool debugTools() const { return debugTools_; }
  void setDebugTools(bool on) { debugTools_ = on; }

 private:
  std::string dataPath_;
  bool quitRequested_ = false;
  int targetFrameRate_ = 60;
  int vsyncInterval_ = 0;
  bool offline_ = false;
  PlayerOptions options_;
  std::string optionsPath_;
  uint64_t optionsRevision_ = 0;
  bool debugTools_ = false;
  std::optional<InternetAccess> reachOverride_;
};

// The XDG data folder for Bitfall ($XDG_DATA_HOME/bitfall, else ~/.local/share/bitfall).
std::string defaultDataFolder();

}  // namespace bf
