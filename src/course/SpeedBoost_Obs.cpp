// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/SpeedBoost_Obs.h"

#include "course/CourseObjects.h"
#include "player/Player.h"

namespace bf {

void SpeedBoost_Obs::EffectPlayer(Object& P, int S) {
  bf::Player* p = enter(P);
  if (!p) return;
  // With S = 2 the impulse is -6 along y and MaxSpeed rises by 6.
  p->addImpulse({0, -3.0f * float(S), 0});
  p->MaxSpeed += 3.0f * float(S);
}

void SpeedBoost_Obs::PlaySound(Object& P) {
  playEffectOn(P, kSound);
}

void SpeedBoost_Obs::describe(Describe<SpeedBoost_Obs>& d) {
  d.base<AreaObstacle>();
}

BF_COMPONENT(SpeedBoost_Obs)

}  // namespace bf
