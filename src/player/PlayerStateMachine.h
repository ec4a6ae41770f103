// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Holds the player's current state and runs it. A state replaced while one of its own operations is running
// (a Falling tick that launches a glitch, say) stays alive until that operation returns, because the rest of
// the operation still runs on it.
#include <memory>
#include <string>

#include "player/IState.h"

namespace bf {

class PlayerStateMachine {
 public:
  // Name string of the current state; empty until the first change.
  std::string curState;

  // Runs the old state's Exit, makes `newState` current, records its name, then runs its Enter.
  void ChangeState(std::shared_ptr<IState> newState);
  // Runs the current state's Execute; nothing before the first change.
  void Update();

  IState* current() const { return currentState.get(); }

 private:
  std::shared_ptr<IState> currentState;
};

}  // namespace bf
