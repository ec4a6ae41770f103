// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerFlying_State.h"

#include "platform/core/Engine.h"
#include "platform/render/ScreenGlitch.h"
#include "player/Player.h"
#include "player/Steering.h"

namespace bf {

void PlayerFlying_State::Enter() {
  cacheVelY = player.velocity().y;
  player.setVelocity(Vec3(0));
  player.setGravity(false);
  player.animTrigger("Flying");
  if (auto* look = player.object().getComponent<ScreenGlitch>()) look->Play();
}

void PlayerFlying_State::Execute() {
  steerFromKeys(player);
  player.addForce({0, kLift, 0});
  player.capVelocity();
  VertTimer += player.engine().time().deltaTime();
  if (VertTimer > kLength) player.EnterNewState(kFalling);
}

void PlayerFlying_State::Exit() {
  player.setVelocity({0, cacheVelY, 0});
  player.setGravity(true);
  player.animBool("IsGlitch", false);
}

}  // namespace bf
