// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A switch: shows every object of ObjectsToTurnOn and hides every object of ObjectsToTurnOff; the player and
// the strength play no part; sound 3. The objects to show are hidden on creation, so a course can keep a
// passage, a wall or more pick-ups out of sight until the switch is taken.
#include <vector>

#include "course/PowerUps.h"
#include "platform/core/Ref.h"

namespace bf {

class Switch_PU : public PowerUps {
 public:
  static constexpr int kSound = 3;

  std::vector<Ref<Object>> ObjectsToTurnOn;
  std::vector<Ref<Object>> ObjectsToTurnOff;

  void GivePowerUp(Object& P, int S) override;
  void PlaySound(Object& P) override;
  void TurnOn();
  void TurnOff();

  void onCreate() override;
  static void describe(Describe<Switch_PU>& d);
};

}  // namespace bf
