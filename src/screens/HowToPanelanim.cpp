// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/HowToPanelanim.h"

#include "platform/anim/Animator.h"
#include "platform/core/Object.h"

namespace bf {

void HowToPanelanim::onCreate() {
  anim = object().getComponent<Animator>();
}

void HowToPanelanim::turn(int by) {
  panelIndex += by;
  fadeanim->SetBoolParameter("isFading", true);
  anim->SetIntParameter("Index", panelIndex);
}

void HowToPanelanim::IncreaseInt() {
  turn(1);
}
void HowToPanelanim::DecreaseInt() {
  turn(-1);
}

void HowToPanelanim::describe(Describe<HowToPanelanim>& d) {
  d.field("anim", &HowToPanelanim::anim)
      .field("fadeanim", &HowToPanelanim::fadeanim)
      .field("panelIndex", &HowToPanelanim::panelIndex);
  d.op("IncreaseInt", &HowToPanelanim::IncreaseInt).op("DecreaseInt", &HowToPanelanim::DecreaseInt);
}

BF_COMPONENT(HowToPanelanim)

}  // namespace bf
