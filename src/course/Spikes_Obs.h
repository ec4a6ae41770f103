// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Spikes: Strength is the number of shields needed to survive them. With enough shields they are spent, the
// shape is stopped and thrown back up the course (an impulse of 10), sound 14 plays and the spikes are gone;
// with too few the shields drop to 0 and the player dies, and the spikes stay. Invulnerability does not help
// against them: only shields do.
#include "course/Obstacles.h"

namespace bf {

class Spikes_Obs : public Obstacles {
 public:
  static constexpr float kThrowBack = 10;  // upward impulse when shields absorb them
  static constexpr int kSound = 14;

  void EffectPlayer(Object& P, int S) override;

  static void describe(Describe<Spikes_Obs>& d);
};

}  // namespace bf
