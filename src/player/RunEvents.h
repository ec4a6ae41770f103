// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A run's events, each raised once, at one place:
//   started           the player's first activation in the play scene (Player)
//   lifeLost          entering the Dead state, after its reports and before the life's points are cleared
//   respawned         leaving the Dead state for a new life (PlayerDead_State::Exit)
//   checkpointPassed  a checkpoint newly reached, with its number (Checkpoint)
//   ended             the last death's wait is over, before the run-end screen (PlayerDead_State)
//   left              the player goes with its scene while its run has not ended: the pause menu's main menu,
//                     quitting, a replay's last frame (Player)
//   kept              the run's recording is kept in the data folder, after its end or its leaving
//   (RunRecorder);
//                     never for a replay played back
// One per engine (engine.system<RunEvents>()). What listens for the engine's whole life (the lifetime
// statistics, the daily board) registers with BF_RUN_LISTENER and is connected as the engine first makes it;
// a component that listens holds a ScopedConnection. The calls a death makes by name (achievements, the
// leaderboard, the progression file, the run-end screen, the ad) stay direct calls of the Dead state.
#include "platform/core/Engine.h"
#include "platform/core/Signal.h"

namespace bf {

class Player;
struct InputRecording;

class RunEvents : public System {
 public:
  explicit RunEvents(Engine& engine);

  Signal<Player&> started, lifeLost, respawned, ended, left;
  Signal<Player&, int> checkpointPassed;
  Signal<const InputRecording&> kept;

  // A listener for the engine's whole life: connects itself to the events it takes (their connections can be
  // dropped, the signals going with it). Called once for each engine, as it makes its RunEvents.
  using Listener = void (*)(Engine&, RunEvents&);
  static bool registerListener(Listener listener);
};

}  // namespace bf

#define BF_RUN_LISTENER_CAT2(a, b) a##b
#define BF_RUN_LISTENER_CAT(a, b) BF_RUN_LISTENER_CAT2(a, b)
#define BF_RUN_LISTENER(fn)                                                            \
  static const bool BF_RUN_LISTENER_CAT(bf_run_listener_, __LINE__) [[maybe_unused]] = \
      ::bf::RunEvents::registerListener(fn);
