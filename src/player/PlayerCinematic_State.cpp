// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerCinematic_State.h"

#include "platform/core/Engine.h"
#include "player/Player.h"
#include "screens/HUD.h"

namespace bf {

void PlayerCinematic_State::Enter() {
  player.setVelocity(Vec3(0));
  player.setGravity(false);
  if (player.hUD) player.hUD->object().setActive(false);
  player.animTrigger("Idle");
  player.engine().log().info("entering cinematic state");
}

void PlayerCinematic_State::Exit() {
  // The trail is off across the drop so that it does not draw a streak over the jump.
  player.setTrailEnabled(false);
  Vec3 p = player.object().position();
  player.object().setPosition({0, p.y - kDrop, 0});
  player.setTrailEnabled(true);
  if (player.hUD) player.hUD->object().setActive(true);
  player.engine().log().info("exiting cinematic state");
}

}  // namespace bf
