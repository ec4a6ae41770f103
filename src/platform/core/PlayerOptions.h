// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's own options for the desktop game: window or full screen, the window's size, reduced flashing,
// the ghost and how visible it is, the keys of the actions a player may rebind (ActionMap.h), whether
// gamepads are used, the language, the advertising service if any, and the touch buttons. Kept in
// $XDG_CONFIG_HOME/bitfall/bitfall.conf, apart from the save files: plain `name = value` lines that a player
// may edit by hand ('#' starts a comment). A bad value is named in a problem line and its default used; the
// rest of the file still counts. The command line overrides what the file says for one run.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/ActionMap.h"
#include "platform/core/Result.h"

namespace bf {

// The on-screen touch buttons: shown while the player plays by touch (auto), always, or never.
enum class TouchControlsMode { Auto, On, Off };

// How plainly a ghost (another run raced on the same course) is drawn.
enum class GhostVisibility { Low, Medium, High };

struct PlayerOptions {
  bool fullscreen = false;
  int windowWidth = 0, windowHeight = 0;  // 0 by 0: fit the screen
  bool reducedFlashing = false;
  bool gamepad = true;
  // A language code as the translations are named ("fr", "de", "pt_BR"); empty: the environment's locale.
  std::string language;
  // The game's identifier at an advertising service; empty (the default): no ads at all.
  std::string adStoreId;
  TouchControlsMode touchControls = TouchControlsMode::Auto;
  bool ghost = true;  // race a ghost where the run has one
  GhostVisibility ghostVisibility = GhostVisibility::Medium;
  // The bitfall-server to play online through (an http:// or https:// URL); "" plays with this machine's
  // services only.
  std::string services;
  // Key names (as the desktop backend names keys: "Space", "A", "Left"...) of each rebindable action, by its
  // name ("key.<name>" in the file), in the order the options panel shows them; the first key is the one the
  // panel shows and rebinds.
  std::vector<std::pair<std::string, std::vector<std::string>>> keys;

  // The keys of `action`; none for an action that is not rebindable.
  const std::vector<std::string>& keysOf(std::string_view action) const {
    static const std::vector<std::string> none;
    for (const auto& [name, k] : keys)
      if (name == action) return k;
    return none;
  }
  bool operator==(const PlayerOptions&) const = default;
};

// The options a player starts with: every rebindable action of `actions` on its default keys.
PlayerOptions defaultPlayerOptions(const ActionMap& actions);

struct LoadedOptions {
  PlayerOptions options;
  std::vector<std::string> problems;  // one line each: the file, the line, the value, the default used
};

// The largest options file read (a real one is a few hundred bytes), and the most problem lines given for one
// file: the rest are counted in one last line.
inline constexpr size_t kMaxOptionsFileBytes = 64 * 1024;
inline constexpr size_t kMaxOptionsProblems = 20;

// A missing file gives `defaults` and no problem; an option the file leaves out keeps its default. A file
// that is not a regular one (or a link, RegularFile.h), or larger than kMaxOptionsFileBytes, gives the
// defaults and one problem. Texts from the file are shown cut short and escaped (shownText).
LoadedOptions loadPlayerOptions(const std::string& path, const PlayerOptions& defaults);
// Writes the whole file anew through a temporary file of this process's own, so that a crash or a kill during
// the write leaves the old file whole. Creates the folder.
Status savePlayerOptions(const std::string& path, const PlayerOptions& options);
// $XDG_CONFIG_HOME/bitfall/bitfall.conf, else ~/.config/bitfall/bitfall.conf.
std::string defaultOptionsPath();

// Makes `key` the first key of `action` in place of the one it had (its other keys stay). Refused, with a
// message a player can read, when another action has that key or `action` is not rebindable.
Status rebind(PlayerOptions& options, std::string_view action, const std::string& key);

}  // namespace bf
