// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/Shield_PU.h"

#include "attributes/PlayerStats.h"
#include "course/CourseObjects.h"
#include "player/Player.h"

namespace bf {

void Shield_PU::GivePowerUp(Object& P, int S) {
  Player* p = P.getComponent<Player>();
  PlayerStats* stats = P.getComponent<PlayerStats>();
  if (!p || !stats) return;
  stats->Shields += S;
  // Called after the count has changed, so that the shield effect follows the new number.
  p->SetAnimations();
}

void Shield_PU::PlaySound(Object& P) {
  playEffectOn(P, kSound);
}

void Shield_PU::describe(Describe<Shield_PU>& d) {
  d.base<PowerUps>();
}

BF_COMPONENT(Shield_PU)

}  // namespace bf
