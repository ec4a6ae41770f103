// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/ScoreMultiplier_PU.h"

#include "attributes/PlayerStats.h"
#include "course/CourseObjects.h"
#include "platform/anim/Animator.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "screens/HUD.h"

namespace bf {

void ScoreMultiplier_PU::GivePowerUp(Object& P, int S) {
  Player* p = P.getComponent<Player>();
  PlayerStats* stats = P.getComponent<PlayerStats>();
  if (!p || !stats) return;
  stats->ScoreMult += float(S) / 100.0f;
  HUD* hud = p->hUD.get();
  if (!hud) return;
  const float m = stats->ScoreMult;
  if (Text* label = hud->ScoreMultiplier.get()) {
    if (m <= 1.0f)
      label->color = kGreen;
    else if (m == 2.0f)
      label->color = kYellow;
    else if (m == 3.0f)
      label->color = kThree;
    else if (m >= 4.0f)
      label->color = kRed;
  }
  hud->SetScoreMult(m);
  if (hud->MultiplierAnim) hud->MultiplierAnim->FireTrigger("MultiplierTrigger");
}

void ScoreMultiplier_PU::PlaySound(Object& P) {
  playEffectOn(P, kSound);
}

void ScoreMultiplier_PU::describe(Describe<ScoreMultiplier_PU>& d) {
  d.base<PowerUps>();
}

BF_COMPONENT(ScoreMultiplier_PU)

}  // namespace bf
