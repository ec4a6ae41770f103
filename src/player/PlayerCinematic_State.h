// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// State 6: the opening sequence. The player hangs still with the heads-up display hidden until the opening
// object calls MovePlayerToIdle; leaving drops the player 25 units and shows the display.
#include "player/IState.h"

namespace bf {

class PlayerCinematic_State : public IState {
 public:
  using IState::IState;
  static constexpr float kDrop = 25;  // units of y the player drops at the end of the opening

  void Enter() override;
  void Execute() override {}
  void Exit() override;
  const char* name() const override { return kCinematicName.data(); }
};

}  // namespace bf
