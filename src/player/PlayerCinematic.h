// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// On the opening sequence's object: its animation calls MovePlayerToIdle when the opening ends, which removes
// the object and puts the player in Idle.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Player;

class PlayerCinematic : public Component {
 public:
  Ref<Player> player;  // the Player of the object tagged "Player", found on creation

  void MovePlayerToIdle();

  void onCreate() override;
  static void describe(Describe<PlayerCinematic>& d);
};

}  // namespace bf
