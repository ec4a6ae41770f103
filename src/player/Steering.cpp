// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/Steering.h"
#include "player/GameActions.h"

#include "platform/core/Engine.h"
#include "player/Controller.h"
#include "player/Player.h"

namespace bf {

void steerFromKeys(Player& player) {
  Controller& c = *player.controller;
  if (player.keyHeld(actions::Left)) c.HorizontalMovement(0);
  if (player.keyUp(actions::Left)) c.HorizontalMovement(1);
  if (player.keyHeld(actions::Right)) c.HorizontalMovement(2);
  if (player.keyUp(actions::Right)) c.HorizontalMovement(3);
}

}  // namespace bf
