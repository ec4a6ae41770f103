// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of the power-ups: a pick-up in the course, tagged "PowerUp", with a trigger collider. When the
// object tagged "Player" enters it (on its own or pulled in by the player's pick-up zone): GivePowerUp with
// Strength, PlaySound, the info line "Player received <name> Power Up", then Remove: out of the scene's
// PowerUpManager list and out of the scene. The whole life of a power-up is that one touch.
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace bf {

class PowerUps : public Component {
 public:
  int Strength = 0;

  // Gives the gift to player object `P` with strength `S`; the base gives nothing.
  virtual void GivePowerUp(Object& P, int S);
  // Plays the power-up's sound through P's effects player; the base plays nothing.
  virtual void PlaySound(Object& P);
  // Out of the first PowerUpManager's list, then out of the scene.
  void Remove();

  void onTriggerEnter(Collider& other) override;
  static void describe(Describe<PowerUps>& d);

 private:
  void playSoundAt(const std::string& path);
};

}  // namespace bf
