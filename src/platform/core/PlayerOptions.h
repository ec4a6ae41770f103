// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's own options for the desktop game: window or full screen, the window's size, reduced flashing,
// the keys of the five actions, whether gamepads are used, and the language. Kept in $XDG_CONFIG_HOME/bitfall/bitfall.conf,
// apart from the save files: plain `name = value` lines that a player may edit by hand ('#' starts a comment).
// A bad value is named in a problem line and its default used; the rest of the file still counts. The command
// line overrides what the file says for one run.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/core/Input.h"

namespace bf {

enum class Action { Launch, Left, Right, Glitch, Pause, Count };
// "launch", "left", "right", "glitch", "pause": the names the file and the options panel use.
const char* actionName(Action a);
// The engine key an action drives.
Key actionKey(Action a);

struct PlayerOptions {
  bool fullscreen = false;
  int windowWidth = 0, windowHeight = 0;  // 0 by 0: fit the screen
  bool reducedFlashing = false;
  bool gamepad = true;
  // A language code as the translations are named ("fr", "de", "pt_BR"); empty: the environment's locale.
  std::string language;
  // Key names (as the desktop backend names keys: "Space", "A", "Left"...) for each action, the first one being
  // the one the options panel shows and rebinds.
  std::array<std::vector<std::string>, size_t(Action::Count)> keys{{
      {"Space", "Down"}, {"A", "Left"}, {"D", "Right"}, {"W", "Up"}, {"Escape"}}};

  bool operator==(const PlayerOptions&) const = default;
};

struct LoadedOptions {
  PlayerOptions options;
  std::vector<std::string> problems;  // one line each: the file, the line, the value, the default used
};

// The largest options file read (a real one is a few hundred bytes), and the most problem lines given for one
// file: the rest are counted in one last line.
inline constexpr size_t kMaxOptionsFileBytes = 64 * 1024;
inline constexpr size_t kMaxOptionsProblems = 20;

// A missing file gives the defaults and no problem; a file that is not a regular one (or a link, RegularFile.h),
// or larger than kMaxOptionsFileBytes, gives the defaults and one problem. Texts from the file are shown cut
// short and escaped (shownText).
LoadedOptions loadPlayerOptions(const std::string& path);
// Writes the whole file anew through a temporary file of this process's own, so that a crash or a kill during
// the write leaves the old file whole. Creates the folder.
Status savePlayerOptions(const std::string& path, const PlayerOptions& options);
// $XDG_CONFIG_HOME/bitfall/bitfall.conf, else ~/.config/bitfall/bitfall.conf.
std::string defaultOptionsPath();

// Makes `key` the first key of `action` in place of the one it had (its other keys stay). Refused, with a
// message a player can read, when another action has that key.
Status rebind(PlayerOptions& options, Action action, const std::string& key);

}  // namespace bf
