// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A score-multiplier bonus: ScoreMult + Strength / 100 for the rest of the run (until a death resets it);
// sound 2. The display's multiplier label shows the new ScoreMult + 1, pulses, and takes the colour of the
// new value: green up to 1, yellow at exactly 2, (255, 40, 0) at exactly 3, red from 4, and in between the
// colour it had.
#include "course/PowerUps.h"
#include "platform/core/Math.h"

namespace bf {

class ScoreMultiplier_PU : public PowerUps {
 public:
  static constexpr int kSound = 2;
  static constexpr Color kGreen{0, 1, 0, 1};
  static constexpr Color kYellow{1, 0.92f, 0.016f, 1};
  static constexpr Color kThree{255, 40, 0, 1};  // red and green far beyond full, as the label has always had
  static constexpr Color kRed{1, 0, 0, 1};

  void GivePowerUp(Object& P, int S) override;
  void PlaySound(Object& P) override;

  static void describe(Describe<ScoreMultiplier_PU>& d);
};

}  // namespace bf
