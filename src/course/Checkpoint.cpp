// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/Checkpoint.h"

#include "course/CheckpointManager.h"
#include "course/LevelManager.h"
#include "course/RandomSpawner.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"
#include "player/RunEvents.h"

namespace bf {

void Checkpoint::onCreate() {
  manager = engine().findFirst<CheckpointManager>(true);
  levelManager = engine().findFirst<LevelManager>(true);
  rManager = object().getComponent<RandomSpawner>();
  if (!manager)
    engine().log().warning("[course] checkpoint \"" + object().path() + "\" found no CheckpointManager");
  if (!levelManager)
    engine().log().warning("[course] checkpoint \"" + object().path() + "\" found no LevelManager");
}

void Checkpoint::onFirstActivation() {
  // Register uses checkpointIndex - 1 as an unsigned position, so 0 would wrap to a huge number
  // and be appended at the end of the list.
  if (checkpointIndex < 1) {
    engine().log().error("[course] checkpoint \"" + object().path() + "\" has checkpointIndex " +
                         std::to_string(checkpointIndex) + "; indices start at 1, so it is not registered");
    return;
  }
  if (manager) manager->Register(*this);
}

void Checkpoint::onTriggerEnter(Collider& other) {
  if (other.object().name() != "CPCollider") return;
  if (rManager) rManager->SetItems();
  Player* p = other.object().findInAncestors<Player>();
  if (!p) {
    engine().log().warning("[course] checkpoint \"" + object().path() +
                           "\" was entered by a \"CPCollider\" with no Player");
    return;
  }
  if (checkpointIndex == p->CheckPoint) {
    engine().log().info("Player was already here");
    return;
  }
  p->CheckPoint = checkpointIndex;
  p->runEvents().checkpointPassed.emit(*p, checkpointIndex);
  p->MaxSpeed += speedPlus;
  p->playEffect(0);
  if (levelManager) {
    levelManager->player = p;
    if (ToLoadNext)
      levelManager->LoadNextLevel();
    else if (ToUnloadLast)
      levelManager->UnloadLastLevel();
  }
  engine().log().info(std::to_string(p->CheckPoint) + " checkpoint");
}

void Checkpoint::describe(Describe<Checkpoint>& d) {
  d.field("checkpointIndex", &Checkpoint::checkpointIndex)
      .field("speedPlus", &Checkpoint::speedPlus)
      .field("ToLoadNext", &Checkpoint::ToLoadNext)
      .field("ToUnloadLast", &Checkpoint::ToUnloadLast)
      .field("manager", &Checkpoint::manager)
      .field("levelManager", &Checkpoint::levelManager)
      .field("rManager", &Checkpoint::rManager);
}

BF_COMPONENT(Checkpoint)

}  // namespace bf
