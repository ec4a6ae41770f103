// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerFlying_State.h"

#include "platform/core/Engine.h"
#include "platform/render/ScreenGlitch.h"
#include "player/Player.h"
#include "player/StateNames.h"
#include "player/Steering.h"
#include "services/Achievements.h"

namespace bf {

void PlayerFlying_State::Enter() {
  cacheVelY = player.velocity().y;
  player.setVelocity(Vec3(0));
  player.setGravity(false);
  player.animTrigger("Flying");
  if (auto* look = player.object().getComponent<ScreenGlitch>()) look->Play();
  // Out of a stun alive, by a glitch or a breakable broken: the system was fought.
  if (player.lastState == kStunnedName && player.achievements) player.achievements->UnlockSystemFighter();
}

void PlayerFlying_State::Execute() {
  steerFromKeys(player);
  player.addForce({0, kLift, 0});
  player.capVelocity();
  VertTimer += player.engine().time().delta();
  if (VertTimer > kLength) player.EnterNewState(kFalling);
}

void PlayerFlying_State::Exit() {
  player.setVelocity({0, cacheVelY, 0});
  player.setGravity(true);
  player.animBool("IsGlitch", false);
}

}  // namespace bf
