// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerCinematic.h"

#include "platform/core/Engine.h"
#include "player/FindPlayer.h"
#include "player/Player.h"

namespace bf {

void PlayerCinematic::onCreate() {
  player = findTaggedPlayer(engine());
}

void PlayerCinematic::MovePlayerToIdle() {
  engine().remove(object());
  if (player) player->EnterNewState(kIdle);
}

void PlayerCinematic::describe(Describe<PlayerCinematic>& d) {
  d.field("player", &PlayerCinematic::player);
  d.op("MovePlayerToIdle", &PlayerCinematic::MovePlayerToIdle);
}

BF_COMPONENT(PlayerCinematic)

}  // namespace bf
