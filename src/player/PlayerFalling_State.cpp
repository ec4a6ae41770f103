// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerFalling_State.h"
#include "player/GameActions.h"

#include "attributes/PlayerStats.h"
#include "attributes/PointsSystem.h"
#include "platform/core/Engine.h"
#include "player/Controller.h"
#include "player/Glitch.h"
#include "player/Player.h"
#include "player/Steering.h"

namespace bf {

void PlayerFalling_State::Enter() {
  player.animTrigger("Falling");
  player.engine().log().info("entering falling state");
}

void PlayerFalling_State::Execute() {
  Engine& e = player.engine();
  // A pause or a glitch below changes the state, but the rest of this tick still runs: the steering of a
  // paused player, the cap and the points award of the same step.
  if (player.keyDown(actions::Pause)) player.controller->Pause(false);
  steerFromKeys(player);
  VertTimer += e.time().delta();
  if (player.keyDown(actions::Glitch) && player.stats && player.stats->Glitches >= 1 &&
      VertTimer > kGlitchWait) {
    useGlitch(player);
    VertTimer = 0;
  }
  player.capVelocity();
  player.points->EarnFromDistance();
}

void PlayerFalling_State::Exit() {
  player.engine().log().info("exiting falling state");
}

}  // namespace bf
