// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A run's figures for its end screen, all of them the run's own counts: the descent, the time and the
// checkpoints its lives' tallies added up (LifeTally), the breakables and points the Player and its points
// keeper counted, and the best run's points as the lifetime statistics held them when the run started, so
// that a new best can be told from a tie.
#include <cstdint>

#include "platform/core/Engine.h"

namespace bf {

class Player;

struct RunFigures {
  double distance = 0;  // world units fallen
  double seconds = 0;   // of play
  int breakables = 0;
  int checkpoints = 0;
  int points = 0;
  int64_t bestBefore = 0;  // 0 when no run was kept before, or with no statistics to read

  bool newBest() const { return points > 0 && points > bestBefore; }
  // The best score now: this run's when it beat the one before.
  int64_t best() const { return newBest() ? points : bestBefore; }

  // At the run's end, once the last death has added its life to the tally's earlier lives.
  static RunFigures atEndOf(const Player& player);
};

// The best run's points when the run under way started (read as it starts).
class RunBest : public System {
 public:
  explicit RunBest(Engine&) {}
  int64_t before = 0;
};

}  // namespace bf
