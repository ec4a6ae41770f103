// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// State 1: normal play. The player falls under gravity, is steered with A and D, may glitch with W after 3 s
// in this state, is capped at MaxSpeed and earns points for height lost.
#include "player/IState.h"

namespace bf {

class PlayerFalling_State : public IState {
 public:
  using IState::IState;

  float VertTimer = 0;  // seconds of physics time spent in this Falling state

  void Enter() override;
  void Execute() override;
  void Exit() override;
  const char* name() const override { return kFallingName.data(); }
};

}  // namespace bf
