// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerStateMachine.h"

#include <cassert>

namespace bf {

void PlayerStateMachine::ChangeState(std::shared_ptr<IState> newState) {
  assert(newState);
  // `old` and `newState` keep both states alive for as long as this call runs, whatever their Exit and Enter
  // do; a caller inside one of the old state's operations holds its own reference (Update).
  std::shared_ptr<IState> old = currentState;
  if (old) old->Exit();
  currentState = newState;
  curState = newState->name();
  newState->Enter();
}

void PlayerStateMachine::Update() {
  std::shared_ptr<IState> running = currentState;
  if (running) running->Execute();
}

}  // namespace bf
