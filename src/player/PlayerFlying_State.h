// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// State 4: a glitch. For 0.9 s of its own physics time gravity is off and a force of (0, 100, 0) lifts the
// player, still steerable with A and D; leaving gives back the vertical velocity it had when the flight began
// and drops any sideways motion. A ScreenGlitch on the player's object, if the scene puts one there, plays as
// a flight begins: the glitch look of both a glitch and the push back of a break.
#include "player/IState.h"

namespace bf {

class PlayerFlying_State : public IState {
 public:
  using IState::IState;
  static constexpr float kLength = 0.9f;  // seconds; the flight ends on the first step past it
  static constexpr float kLift = 100;     // continuous upward force

  float VertTimer = 0;  // seconds of physics time spent in this flight
  float cacheVelY = 0;  // vertical velocity when the flight began

  void Enter() override;
  void Execute() override;
  void Exit() override;
  const char* name() const override { return kFlyingName.data(); }
};

}  // namespace bf
