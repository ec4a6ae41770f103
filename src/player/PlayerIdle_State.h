// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// State 0: the player hangs still, gravity off, with the launch button shown, until Space (or the launch
// button) launches it; Escape pauses.
#include "player/IState.h"

namespace bf {

class PlayerIdle_State : public IState {
 public:
  using IState::IState;

  void Enter() override;
  void Execute() override;
  void Exit() override;
  const char* name() const override { return kIdleName.data(); }
};

}  // namespace bf
