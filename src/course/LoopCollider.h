// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trigger that ends a lap. When the player's "CPCollider" enters it, the first course section loads
// again; `delay` seconds of game time later the last section is unloaded and the player is put back at its
// StartingPoint with its checkpoint cleared and hasLooped set. Velocity, state, lives, MaxSpeed and points
// stay.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class LevelManager;
class Player;

class LoopCollider : public Component {
 public:
  float delay = 2.0f;  // seconds of game time between the reload and the reset
  float timer = 0;     // game time since the trigger was entered

  // "Restart": the player back at its StartingPoint (trail off while it jumps), height count restarted,
  // CheckPoint 0, hasLooped set.
  void ResetPlayer();

  void onCreate() override;
  void onFrame() override;
  void onTriggerEnter(Collider& other) override;
  static void describe(Describe<LoopCollider>& d);

 private:
  Ref<LevelManager> levelMan;
  Ref<Player> player;
  bool entered = false;  // a loop is pending
};

}  // namespace bf
