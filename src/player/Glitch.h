// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The glitch as the W key in Falling and the touch glitch use it: one glitch spent, sound 6, the display's
// glitch button refreshed, slow motion at 0.5, "IsGlitch" set and the Flying state entered. The callers check
// their own conditions and reset their own timers.
namespace bf {

class Player;

inline constexpr float kGlitchWait = 3;       // seconds before a glitch may be used (strictly more)
inline constexpr float kGlitchSlowmo = 0.5f;  // time scale at a glitch

void useGlitch(Player& player);

}  // namespace bf
