// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A speed-boost area: on entry the shape is pushed down the course by an impulse of 3 × Strength and its top
// speed raised by as much while it stays inside; effect slot 1 shows, and sound 5 plays on entry.
#include "course/AreaObstacle.h"

namespace bf {

class SpeedBoost_Obs : public AreaObstacle {
 public:
  static constexpr int kSlot = 1;
  static constexpr int kSound = 5;

  SpeedBoost_Obs() : AreaObstacle(kSlot) {}
  void EffectPlayer(Object& P, int S) override;
  void PlaySound(Object& P) override;

  static void describe(Describe<SpeedBoost_Obs>& d);
};

}  // namespace bf
