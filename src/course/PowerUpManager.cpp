// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/PowerUpManager.h"

#include "platform/core/Engine.h"
#include "player/Player.h"

namespace bf {

void PowerUpManager::onFirstActivation() {
  FindAll();
  player = engine().findFirst<Player>(true);
}

void PowerUpManager::onFrame() {
  if (player && player->curState != kPauseName) InvulnerabilityTimer();
}

void PowerUpManager::InvulnerabilityTimer() {
  if (!player || !player->hasInvulnerablePU) return;
  InvTimer += engine().time().delta();
  if (InvTimer >= InvDuration) {
    player->hasInvulnerablePU = false;
    player->SetAnimations();
  }
}

void PowerUpManager::RemoveAll() {
  AllPowerUps.clear();
}

void PowerUpManager::describe(Describe<PowerUpManager>& d) {
  d.field("AllPowerUps", &PowerUpManager::AllPowerUps)
      .field("player", &PowerUpManager::player)
      .field("InvTimer", &PowerUpManager::InvTimer)
      .field("InvDuration", &PowerUpManager::InvDuration);
  describeRegistry(d);
  d.op("RemoveAll", &PowerUpManager::RemoveAll)
      .op("InvulnerabilityTimer", &PowerUpManager::InvulnerabilityTimer);
}

BF_COMPONENT(PowerUpManager)

}  // namespace bf
