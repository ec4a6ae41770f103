// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/Steering.h"

#include "platform/core/Engine.h"
#include "player/Controller.h"
#include "player/Player.h"

namespace bf {

void steerFromKeys(Player& player) {
  Controller& c = *player.controller;
  if (player.keyHeld(Key::A)) c.HorizontalMovement(0);
  if (player.keyUp(Key::A)) c.HorizontalMovement(1);
  if (player.keyHeld(Key::D)) c.HorizontalMovement(2);
  if (player.keyUp(Key::D)) c.HorizontalMovement(3);
}

}  // namespace bf
