// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The registry of the scene's power-up objects and the clock of the invulnerability power-up (one in the
// play scene; the player finds it as PUManager). Every frame, unless the player is paused, the running
// invulnerability counts the frame's game time (slower in slow motion) and ends when InvTimer reaches
// InvDuration. A death does not stop it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Player;

class PowerUpManager : public Component {
 public:
  std::vector<Ref<Object>> AllPowerUps;
  float InvTimer = 0;     // seconds the current invulnerability has run
  float InvDuration = 0;  // seconds it lasts in all

  // Appends every active object tagged "PowerUp"; entries already listed stay.
  void FindAll();
  void RemoveAll();
  void Add(Object& PU);
  // Takes out the first entry for `PU`, if there is one.
  void Remove(Object& PU);
  // One frame of the invulnerability's time; at its end hasInvulnerablePU goes off with effect slot 5.
  void InvulnerabilityTimer();

  void onFirstActivation() override;
  void onFrame() override;
  static void describe(Describe<PowerUpManager>& d);

 private:
  void addAt(const std::string& path);
  void removeAt(const std::string& path);
  Ref<Player> player;  // the first in the scene, looked up on first activation
};

}  // namespace bf
