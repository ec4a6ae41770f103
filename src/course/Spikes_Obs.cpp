// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/Spikes_Obs.h"

#include "attributes/PlayerStats.h"
#include "platform/core/Engine.h"
#include "player/Feedback.h"
#include "player/Player.h"
#include "services/Achievements.h"

namespace bf {

void Spikes_Obs::EffectPlayer(Object& P, int S) {
  bf::Player* p = P.getComponent<bf::Player>();
  PlayerStats* stats = P.getComponent<PlayerStats>();
  if (!p || !stats) return;
  if (stats->Shields < S) {
    stats->Shields = 0;
    if (p->curState != kDeadName) p->EnterNewState(kDead);
    return;
  }
  stats->Shields -= S;
  // Spikes shrugged off with shields to spare.
  if (p->achievements) p->achievements->UnlockMasterClass();
  p->SetAnimations();
  p->setVelocity({0, 0, 0});
  p->addImpulse({0, kThrowBack, 0});
  p->playEffect(kSound);
  feedback::hurt(engine(), P.position());
  engine().remove(object());
}

void Spikes_Obs::describe(Describe<Spikes_Obs>& d) {
  d.base<Obstacles>();
}

BF_COMPONENT(Spikes_Obs)

}  // namespace bf
