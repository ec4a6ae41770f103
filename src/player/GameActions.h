// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's actions by the names assets/input/actions.json declares them under, with their default keys:
// Space launches, A and D steer, W glitches, Escape pauses, F1 opens the debug panel.
#include <string_view>

namespace bf::actions {

inline constexpr std::string_view Launch = "launch";
inline constexpr std::string_view Left = "left";
inline constexpr std::string_view Right = "right";
inline constexpr std::string_view Glitch = "glitch";
inline constexpr std::string_view Pause = "pause";
inline constexpr std::string_view Debug = "debug";

}  // namespace bf::actions
