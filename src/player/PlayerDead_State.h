#pragma once
// State 3: the player has run out of bounces and glitches (or was killed). On entry it is frozen, made
// invulnerable and its collider's bounciness is put aside. What follows a death (sounds, achievements, the
// save, respawn or the end of the run) is not built yet: the player stays frozen where it died.
#include "player/IState.h"

namespace bf {

class PlayerDead_State : public IState {
 public:
  using IState::IState;

  float delay = 0;       // seconds since entering
  float bounciness = 0;  // the player collider's bounciness before death

  void Enter() override;
  void Execute() override {}
  void Exit() override {}
  const char* name() const override { return kDeadName.data(); }
};

}  // namespace bf
