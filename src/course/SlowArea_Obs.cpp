// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/SlowArea_Obs.h"

#include <algorithm>
#include <string>

#include "course/CourseObjects.h"
#include "platform/core/Engine.h"
#include "player/Player.h"

namespace bf {

void SlowArea_Obs::onCreate() {
  if (Strength < 1)
    engine().log().warning("[course] slow area \"" + object().path() + "\" has Strength " +
                           std::to_string(Strength) + "; it needs 1 or more and divides by 1");
}

void SlowArea_Obs::EffectPlayer(Object& P, int S) {
  // A MaxSpeed of 12 becomes 4 with S = 3 and stays 12 with S = 0, because the divisor is held at
  // 1 or more.
  if (bf::Player* p = enter(P)) p->MaxSpeed = p->MaxSpeed / float(std::max(S, 1));
}

void SlowArea_Obs::PlaySound(Object& P) {
  playEffectOn(P, kSound);
}

void SlowArea_Obs::describe(Describe<SlowArea_Obs>& d) {
  d.base<AreaObstacle>();
}

BF_COMPONENT(SlowArea_Obs)

}  // namespace bf
