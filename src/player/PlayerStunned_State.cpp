// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerStunned_State.h"
#include "player/GameActions.h"

#include "attributes/PlayerStats.h"
#include "attributes/PointsSystem.h"
#include "platform/core/Engine.h"
#include "player/Controller.h"
#include "player/Player.h"
#include "screens/HUD.h"

namespace bf {

void PlayerStunned_State::Enter() {
  player.engine().log().info("entering stunned state");
}

void PlayerStunned_State::Execute() {
  if (player.keyDown(actions::Pause)) player.controller->Pause(false);
  // The plain glitch of a stunned player: no wait, no slow motion, and the display's glitch button is left
  // as it is.
  if (player.keyDown(actions::Glitch) && player.stats && player.stats->Glitches >= 1) {
    player.stats->Glitches -= 1;
    player.playEffect(6);
    player.EnterNewState(kFlying);
  }
  // A glitch or a pause above has already left the stun, and its Exit hid the hint: the flight's entry has
  // just zeroed the vertical speed, which must not bring back a prompt for a key that no longer does
  // anything.
  const float vy = player.velocity().y;
  const bool stillStunned = player.curState == kStunnedName;
  if (player.hUD) player.hUD->GlitchAnim(stillStunned && vy > -kHintSpeed && vy < kHintSpeed);
  player.capVelocity();
  player.points->EarnFromDistance();
}

void PlayerStunned_State::Exit() {
  if (player.hUD) player.hUD->GlitchAnim(false);
  player.engine().log().info("exiting stunned state");
}

}  // namespace bf
