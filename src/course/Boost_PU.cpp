// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/Boost_PU.h"

#include "course/CourseObjects.h"
#include "platform/core/Gizmos.h"
#include "platform/core/Object.h"

namespace bf {

void Boost_PU::GivePowerUp(Object& P, int S) {
  // Down is negative y: at y 100, S = 5 gives y 95.
  P.setPosition(P.position() - Vec3(0, float(S), 0));
}

void Boost_PU::PlaySound(Object& P) {
  playEffectOn(P, kSound);
}

void Boost_PU::onEditorDraw(Gizmos& g) {
  if (Strength == 0) return;
  const Vec3 from = object().position();
  g.line(from, {from.x, from.y - float(Strength), 0}, {0, 1, 0, 1});
}

void Boost_PU::describe(Describe<Boost_PU>& d) {
  d.base<PowerUps>();
}

BF_COMPONENT(Boost_PU)

}  // namespace bf
