// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A slow area: while the player is inside, its top speed is divided by Strength (1 leaves it, 2 halves it);
// effect slot 2 shows, and sound 4 plays on entry. A Strength below 1 is a mistake in the scene: it is
// reported on creation and the area divides by 1, since 0 would lift the cap and a negative divisor would
// turn the shape round every step.
#include "course/AreaObstacle.h"

namespace bf {

class SlowArea_Obs : public AreaObstacle {
 public:
  static constexpr int kSlot = 2;
  static constexpr int kSound = 4;

  SlowArea_Obs() : AreaObstacle(kSlot) {}
  void EffectPlayer(Object& P, int S) override;
  void PlaySound(Object& P) override;

  void onCreate() override;
  static void describe(Describe<SlowArea_Obs>& d);
};

}  // namespace bf
