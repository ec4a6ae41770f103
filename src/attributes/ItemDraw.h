// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pick-up zone: a sphere trigger on the player (its own object or a child) whose radius grows by the
// ItemDraw attribute × 0.2, pulling every object tagged "PowerUp" inside it straight towards the player at
// DrawSize + 5 units per second of game time, never past the player.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Player;

class ItemDraw : public Component {
 public:
  static constexpr float kBasePull = 5;  // units per second with no reach at all

  // Binds the zone to `p` and grows the sphere's radius by p's ItemDraw × 0.2 (on top of its radius now).
  void ChangeSize(Player& p);
  float drawSize() const { return DrawSize; }

  void onTriggerStay(Collider& other) override;
  static void describe(Describe<ItemDraw>& d);

 private:
  Ref<Player> player;
  float DrawSize = 0;
};

}  // namespace bf
