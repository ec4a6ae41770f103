// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// State 5: the player touched a surface with its budget spent but still holds a glitch. It falls on under
// gravity and cannot be steered; the display shows the glitch hint while it hangs nearly still (vertical
// speed strictly between -1 and 1). Ways out: W or the touch glitch, a pause, a broken breakable, or death.
#include "player/IState.h"

namespace bf {

class PlayerStunned_State : public IState {
 public:
  using IState::IState;
  static constexpr float kHintSpeed = 1;  // the hint shows while |vertical velocity| < this

  void Enter() override;
  void Execute() override;
  void Exit() override;
  const char* name() const override { return kStunnedName.data(); }
};

}  // namespace bf
