// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shields: Shields + Strength, and effect slot 0 shows while one or more is held; sound 3. Spikes spend them.
#include "course/PowerUps.h"

namespace bf {

class Shield_PU : public PowerUps {
 public:
  static constexpr int kSound = 3;

  void GivePowerUp(Object& P, int S) override;
  void PlaySound(Object& P) override;

  static void describe(Describe<Shield_PU>& d);
};

}  // namespace bf
