// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerIdle_State.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "player/Controller.h"
#include "player/Player.h"
#include "screens/HUD.h"

namespace bf {

namespace {

void showLaunchButton(Player& player, bool on) {
  if (player.hUD && player.hUD->launchButton) player.hUD->launchButton->object().setActive(on);
}

}  // namespace

void PlayerIdle_State::Enter() {
  player.setVelocity(Vec3(0));
  player.setGravity(false);
  showLaunchButton(player, true);
  player.animTrigger("Idle");
  player.engine().log().info("entering idle state");
}

void PlayerIdle_State::Execute() {
  // Launch before pause: Space and Escape in the same frame launch, then pause the falling player.
  if (player.keyDown(Key::Space)) player.controller->Launch();
  if (player.keyDown(Key::Escape)) player.controller->Pause(false);
}

void PlayerIdle_State::Exit() {
  player.setGravity(true);
  showLaunchButton(player, false);
  player.engine().log().info("exiting idle state");
}

}  // namespace bf
