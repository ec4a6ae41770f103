// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerDead_State.h"

#include "attributes/AnimManager.h"
#include "attributes/PlayerStats.h"
#include "attributes/PointsSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/render/PointLight.h"
#include "player/Feedback.h"
#include "player/Player.h"
#include "player/RunEvents.h"
#include "progression/ProgressionSave.h"
#include "screens/HUD.h"
#include "screens/PlayUIManager.h"
#include "services/Achievements.h"
#include "services/AdManager.h"
#include "services/Leaderboards.h"

namespace bf {

namespace {

constexpr int kFirstDeathSound = 10, kDeathSoundsEnd = 13;  // effect sounds 10, 11 and 12
constexpr int kGameOverMusic = 5;
constexpr int kLearnTheTruthFrom = 4, kLeaveNoTraceFrom = 7;  // checkpoints reached

}  // namespace

void PlayerDead_State::Enter() {
  player.setVelocity(Vec3(0));
  if (Body* b = player.body()) b->isKinematic = true;
  player.setGravity(false);
  player.isInvulnerable = true;
  if (Collider* c = player.collider()) {
    bounciness = c->bounciness;
    c->bounciness = 0;
  }
  CheckAchievements();
  UpdateLeaderboards();
  player.runEvents().lifeLost.emit(player);
  player.points->PointsEarnedBeforeDeath = 0;
  if (player.save) player.save->SaveGame();  // the file, then `data` read back from it
  delay = 0;
  player.playEffect(player.engine().cosmeticRandom().range(kFirstDeathSound, kDeathSoundsEnd));
  feedback::died(player.engine(), player.object().position(),
                 player.pLight ? player.pLight->color : Color{0.4f, 1, 1, 1});
  if (player.AnimMan) player.AnimMan->SetDeathMats();
  player.animBool("isDead", true);
  if (player.AnimMan) player.AnimMan->SetObjPhysics(false);
  player.engine().log().info("entering dead state");
}

void PlayerDead_State::CheckAchievements() {
  Achievements* a = player.achievements.get();
  if (!a) return;
  const PointsSystem& points = *player.points;
  a->UpdatePoints(points.PointsEarnedBeforeDeath);
  // A player who has looped counts as past both thresholds, whatever CheckPoint holds now.
  if (player.hasLooped || player.CheckPoint >= kLearnTheTruthFrom) a->UnlockLearnTheTruth();
  if (player.hasLooped || player.CheckPoint >= kLeaveNoTraceFrom) a->UnlockLeaveNoTrace();
  if (player.hasLooped) a->UnlockTellTheWorld();
  if (points.PointsEarnedThisRun > Achievements::kCrackingTheCodeAbove)
    a->CheckPointsInOneRun(points.PointsEarnedThisRun);
  a->UpdateBreakables(player.BrokenObjects);
}

void PlayerDead_State::UpdateLeaderboards() {
  if (player.leaderboards && player.save) player.leaderboards->UpdateScore(player.save->TotalPoints);
}

void PlayerDead_State::Execute() {
  delay += player.engine().time().delta();
  const bool lastLife = !player.stats || player.stats->Lives <= 0;
  if (lastLife && player.UIMan) player.UIMan->DeathAnim();
  if (delay < kDelay) return;
  if (lastLife)
    endRun();
  else
    spendLife();
}

void PlayerDead_State::endRun() {
  Engine& e = player.engine();
  e.log().info("You Lose!");
  player.endRun();
  if (e.app().internetAccess() != InternetAccess::None)
    if (AdManager* ads = AdManager::instance(player.engine()).get()) ads->ShowVideoAd();
  if (player.UIMan) player.UIMan->Death();
  player.object().setActive(false);
  player.playMusic(kGameOverMusic);
}

// Dying with Lives at 1 leaves 0 and still respawns; the next death finds 0 and ends the run,
// unless a life was gained meanwhile. The state change comes last because this state's Exit runs
// inside it.
void PlayerDead_State::spendLife() {
  player.stats->Lives -= 1;
  if (player.hUD) player.hUD->SetLifeCount(player.stats->Lives);
  player.EnterNewState(kIdle);
}

// Checkpoint 3 of five reads index 2. Zero, a number beyond the list and a checkpoint whose
// section is unloaded all fall back to the starting point. The z is forced to 0 in every case,
// keeping the player in the plane of play.
Vec3 PlayerDead_State::respawnPoint(int checkPoint, const std::vector<std::optional<Vec3>>& checkpointLocs,
                                    Vec3 startingPoint) {
  Vec3 at = startingPoint;
  if (checkPoint >= 1 && size_t(checkPoint) <= checkpointLocs.size())
    at = checkpointLocs[size_t(checkPoint - 1)].value_or(startingPoint);
  return {at.x, at.y, 0};
}

void PlayerDead_State::Exit() {
  player.setTrailEnabled(false);
  if (Collider* c = player.collider()) c->bounciness = bounciness;
  player.isInvulnerable = false;
  player.animBool("isDead", false);
  if (player.AnimMan) player.AnimMan->ResetAll();
  if (Body* b = player.body()) b->isKinematic = false;
  player.object().setPosition(
      respawnPoint(player.CheckPoint, player.checkpointPositions(), player.StartingPoint));
  player.points->SetY(player);
  if (player.stats) player.stats->ResetStats();
  if (player.hUD) player.hUD->DeathReset();
  player.setTrailEnabled(true);
  player.engine().log().info("exiting dead state");
  player.runEvents().respawned.emit(player);
}

}  // namespace bf
