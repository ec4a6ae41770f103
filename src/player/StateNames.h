// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's state numbers (as EnterNewState takes them) and name strings (each state's class name, which
// the player's curState holds and other components compare with).
#include <string_view>

namespace bf {

enum PlayerStateId {
  kIdle = 0,
  kFalling = 1,
  kPause = 2,
  kDead = 3,
  kFlying = 4,
  kStunned = 5,
  kCinematic = 6
};

inline constexpr std::string_view kIdleName = "PlayerIdle_State";
inline constexpr std::string_view kFallingName = "PlayerFalling_State";
inline constexpr std::string_view kPauseName = "PlayerPause_State";
inline constexpr std::string_view kDeadName = "PlayerDead_State";
inline constexpr std::string_view kFlyingName = "PlayerFlying_State";
inline constexpr std::string_view kStunnedName = "PlayerStunned_State";
inline constexpr std::string_view kCinematicName = "PlayerCinematic_State";

}  // namespace bf
