// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// State 2: the player is frozen in place with the pause menu and the banner shown; Escape (or the pause
// button) resumes. Game time is not stopped. Leaving restores the sideways and vertical velocity of the
// moment the pause began.
#include "player/IState.h"

namespace bf {

class PlayerPause_State : public IState {
 public:
  using IState::IState;

  float velX = 0;
  float velY = 0;

  void Enter() override;
  void Execute() override;
  void Exit() override;
  const char* name() const override { return kPauseName.data(); }
};

}  // namespace bf
