// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/PowerUpManager.h"

#include "course/CourseObjects.h"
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
  InvTimer += engine().time().deltaTime();
  if (InvTimer >= InvDuration) {
    player->hasInvulnerablePU = false;
    player->SetAnimations();
  }
}

void PowerUpManager::FindAll() {
  appendActiveTagged(engine(), "PowerUp", AllPowerUps);
}

void PowerUpManager::RemoveAll() {
  AllPowerUps.clear();
}

void PowerUpManager::Add(Object& PU) {
  AllPowerUps.emplace_back(&PU);
}

void PowerUpManager::Remove(Object& PU) {
  removeFirst(AllPowerUps, PU);
}

void PowerUpManager::addAt(const std::string& path) {
  if (Object* o = objectForOp(*this, path, "Add")) Add(*o);
}

void PowerUpManager::removeAt(const std::string& path) {
  if (Object* o = objectForOp(*this, path, "Remove")) Remove(*o);
}

void PowerUpManager::describe(Describe<PowerUpManager>& d) {
  d.field("AllPowerUps", &PowerUpManager::AllPowerUps)
      .field("player", &PowerUpManager::player)
      .field("InvTimer", &PowerUpManager::InvTimer)
      .field("InvDuration", &PowerUpManager::InvDuration);
  d.op("FindAll", &PowerUpManager::FindAll)
      .op("RemoveAll", &PowerUpManager::RemoveAll)
      .op("Add", &PowerUpManager::addAt)
      .op("Remove", &PowerUpManager::removeAt)
      .op("InvulnerabilityTimer", &PowerUpManager::InvulnerabilityTimer);
}

BF_COMPONENT(PowerUpManager)

}  // namespace bf
