// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The registry of the scene's power-up objects and the clock of the invulnerability power-up (one in the
// play scene; the player finds it as PUManager). Every frame, unless the player is paused, the running
// invulnerability counts the frame's game time (slower in slow motion) and ends when InvTimer reaches
// InvDuration. A death does not stop it.
#include <string_view>
#include <vector>

#include "course/TaggedRegistry.h"

namespace bf {

class Player;

// FindAll appends every active object tagged "PowerUp"; entries already listed stay.
class PowerUpManager : public TaggedRegistry<PowerUpManager> {
 public:
  std::vector<Ref<Object>> AllPowerUps;
  float InvTimer = 0;     // seconds the current invulnerability has run
  float InvDuration = 0;  // seconds it lasts in all

  static constexpr std::string_view kTag = "PowerUp";
  static constexpr auto kList = &PowerUpManager::AllPowerUps;

  void RemoveAll();
  // One frame of the invulnerability's time; at its end hasInvulnerablePU goes off with effect slot 5.
  void InvulnerabilityTimer();

  void onFirstActivation() override;
  void onFrame() override;
  static void describe(Describe<PowerUpManager>& d);

 private:
  Ref<Player> player;  // the first in the scene, looked up on first activation
};

}  // namespace bf
