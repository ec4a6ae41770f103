// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One of the player's seven states. A state is made fresh on every change of state, so its own timers and
// cached values start at zero on each entry. The state machine calls Enter once when the state becomes
// current, Execute every physics step while it is current, and Exit once when another state replaces it.
#include "player/StateNames.h"

namespace bf {

class Player;

class IState {
 public:
  explicit IState(Player& p) : player(p) {}
  virtual ~IState() = default;
  IState(const IState&) = delete;
  IState& operator=(const IState&) = delete;

  virtual void Enter() = 0;
  virtual void Execute() = 0;
  virtual void Exit() = 0;
  // The state's name string from StateNames.h, which is its class name ("PlayerFalling_State"); other
  // components compare the player's curState with it.
  virtual const char* name() const = 0;

 protected:
  Player& player;
};

}  // namespace bf
