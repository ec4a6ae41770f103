// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerPause_State.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "player/Ads.h"
#include "player/Controller.h"
#include "player/Player.h"
#include "screens/HUD.h"

namespace bf {

namespace {

void showPauseButton(Player& player, bool on) {
  if (player.hUD && player.hUD->pauseButton) player.hUD->pauseButton->object().setActive(on);
}

}  // namespace

void PlayerPause_State::Enter() {
  velX = player.velocity().x;
  velY = player.velocity().y;
  player.setVelocity(Vec3(0));
  player.setGravity(false);
  if (player.pauseMenu) player.pauseMenu->setActive(true);
  showPauseButton(player, false);
  showBanner(player.engine());
  player.animBool("isPaused", true);
  player.engine().log().info("entering pause state");
}

void PlayerPause_State::Execute() {
  if (player.keyDown(Key::Escape)) player.controller->Pause(true);
}

void PlayerPause_State::Exit() {
  player.setVelocity({velX, velY, 0});
  player.setGravity(true);
  if (player.pauseMenu) player.pauseMenu->setActive(false);
  showPauseButton(player, true);
  hideBanner(player.engine());
  player.animBool("isPaused", false);
  player.engine().log().info("exiting pause state");
}

}  // namespace bf
