// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of the obstacles: a trigger zone in the course, tagged "Obstacle", that acts on the player's shape
// when it enters. Each kind reads the one number Strength its own way. On entry of the object tagged
// "Player": EffectPlayer, then PlaySound, then the info line "Player has been effected by <name> Obstacle".
// Anything else entering (the player's own child triggers, pieces, power-ups) is ignored. The player's
// contact handler leaves objects of this tag alone.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Obstacles : public Component {
 public:
  int Strength = 0;
  Ref<Object> Player;  // the player object that last entered (for the areas, or last left) the trigger

  // Acts on player object `P` with strength `S`; the base does nothing.
  virtual void EffectPlayer(Object& P, int S);
  // Plays the obstacle's sound through P's effects player; the base plays nothing.
  virtual void PlaySound(Object& P);

  void onTriggerEnter(Collider& other) override;
  static void describe(Describe<Obstacles>& d);

 private:
  void playSoundAt(const std::string& path);
};

}  // namespace bf
