// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/LevelManager.h"

#include "attributes/SoundManager.h"
#include "course/PowerUpManager.h"
#include "platform/core/Engine.h"
#include "player/Player.h"

namespace bf {

void LevelManager::onCreate() {
  transition = engine().findByName("TransistionCanvas");
  if (!transition)
    engine().log().warning("[course] \"" + object().path() + "\" found no active \"TransistionCanvas\"");
  LoadNextLevel();
}

const std::string* LevelManager::sceneAt(int index) const {
  if (index >= 0 && size_t(index) < scenes.size()) return &scenes[size_t(index)];
  engine().log().error("[course] \"" + object().path() + "\" has no course section " + std::to_string(index) +
                       " in its scenes (it lists " + std::to_string(scenes.size()) + ")");
  return nullptr;
}

void LevelManager::LoadNextLevel() {
  if (curLevel == kSections) curLevel = 0;
  if (const std::string* name = sceneAt(curLevel)) {
    engine().log().info("[course] loading course section " + std::to_string(curLevel) + " \"" + *name + "\"");
    engine().loadAdditively(*name);
  }
  // Advances even when sceneAt found no entry, so the next call tries the following section.
  ++curLevel;
}

void LevelManager::UnloadLastLevel() {
  PowerUpManager* powerUps = player ? player->PUManager.get() : nullptr;
  if (powerUps) powerUps->RemoveAll();
  // curLevel 1 means the first section of a new lap is in: what lies behind is the last section of the lap
  // before.
  int last = curLevel == 1 ? kSections - 1 : curLevel - 2;
  if (const std::string* name = sceneAt(last)) {
    engine().log().info("[course] unloading course section " + std::to_string(last) + " \"" + *name + "\"");
    engine().unloadScene(*name);
  }
  if (player) player->playMusic(curLevel);
  if (powerUps) powerUps->FindAll();
  if (transition) transition->setActive(true);
}

void LevelManager::Loop() {
  curLevel = 0;
}

void LevelManager::describe(Describe<LevelManager>& d) {
  d.field("scenes", &LevelManager::scenes)
      .field("player", &LevelManager::player)
      .field("curLevel", &LevelManager::curLevel)
      .field("transition", &LevelManager::transition);
  d.op("LoadNextLevel", &LevelManager::LoadNextLevel)
      .op("UnloadLastLevel", &LevelManager::UnloadLastLevel)
      .op("Loop", &LevelManager::Loop);
}

BF_COMPONENT(LevelManager)

}  // namespace bf
