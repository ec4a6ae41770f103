// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/LoopCollider.h"

#include "attributes/PointsSystem.h"
#include "course/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"

namespace bf {

void LoopCollider::onCreate() {
  levelMan = engine().findFirst<LevelManager>(true);
  if (!levelMan) engine().log().warning("[course] loop \"" + object().path() + "\" found no LevelManager");
}

void LoopCollider::onTriggerEnter(Collider& other) {
  if (other.object().name() != "CPCollider") return;
  player = other.object().findInAncestors<Player>();
  if (levelMan) levelMan->LoadNextLevel();
  entered = true;
  timer = 0;
}

void LoopCollider::onFrame() {
  if (!entered) return;
  timer += engine().time().delta();
  if (timer < delay) return;
  entered = false;
  if (levelMan) levelMan->UnloadLastLevel();
  ResetPlayer();
}

void LoopCollider::ResetPlayer() {
  engine().log().info("Restart");
  if (!player) {
    engine().log().warning("[course] loop \"" + object().path() + "\" has no player to put back");
    return;
  }
  player->setTrailEnabled(false);
  player->object().setPosition(player->StartingPoint);
  player->setTrailEnabled(true);
  // Called after the move, so the player passed in already stands at StartingPoint.
  if (player->points) player->points->SetY(*player);
  // Registered indices start at 1, so 0 matches none of them and the first checkpoint of the new
  // lap counts again.
  player->CheckPoint = 0;
  player->hasLooped = true;
  player->tally.loops += 1;
}

void LoopCollider::describe(Describe<LoopCollider>& d) {
  d.field("delay", &LoopCollider::delay)
      .field("timer", &LoopCollider::timer)
      .field("entered", &LoopCollider::entered)
      .field("levelMan", &LoopCollider::levelMan)
      .field("player", &LoopCollider::player);
  d.op("ResetPlayer", &LoopCollider::ResetPlayer);
}

BF_COMPONENT(LoopCollider)

}  // namespace bf
