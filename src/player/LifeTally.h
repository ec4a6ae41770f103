// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the player has done in the life under way, for the lifetime statistics. The run's own counters
// (points, breakables) are read from the Player at a death; what it does not count is counted here as it
// happens, and a death takes the tally and starts a new one. A new tally carries the earlier lives' figures
// on, so that the run-end screen shows the run's own counts, not a second reckoning of them.
#include <optional>

namespace bf {

struct LifeTally {
  int glitches = 0;
  int checkpoints = 0;
  int loops = 0;
  double distance = 0;   // world units of descent; a climb or a jump back up adds nothing
  double seconds = 0;    // of play, pauses apart
  int brokenBefore = 0;  // the run's breakables when the tally started

  // The run's lives before this one, added up; once the last death has restarted the tally, the whole run.
  struct Lives {
    double distance = 0, seconds = 0;
    int checkpoints = 0;
  } before;

  // Adds the descent since the last height noted.
  void noteHeight(float y);
  // A new tally, for a life that starts with `broken` breakables already broken in the run; this life's
  // figures join the earlier ones.
  void restart(int broken);

 private:
  std::optional<float> lastY_;
};

}  // namespace bf
