// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the two area obstacles share: on entry the player's top speed (MaxSpeed) is saved and the area's
// effect slot shown; on leaving, LoseEffects puts the saved value back, not a recomputed one, and hides the
// slot. So a checkpoint's raise earned inside an area is lost on leaving it, and of two overlapping areas the
// one left last restores what it saw on entry.
#include "course/Obstacles.h"

namespace bf {

class Player;

class AreaObstacle : public Obstacles {
 public:
  // Undoes the area's effect on player object `P`.
  void LoseEffects(Object& P);

  void onTriggerLeave(Collider& other) override;
  static void describe(Describe<AreaObstacle>& d);

 protected:
  explicit AreaObstacle(int slot) : slot_(slot) {}
  // Saves P's MaxSpeed and shows the area's slot; the player component, or nullptr when P has none.
  bf::Player* enter(Object& P);

  float tempSpeed = 0;  // MaxSpeed as it was when the player entered

 private:
  void loseEffectsAt(const std::string& path);
  int slot_;  // effect slot of the player's AnimManager
};

}  // namespace bf
