// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/FadeFalse.h"

#include "platform/anim/Animator.h"
#include "platform/core/Object.h"

namespace bf {

void FadeFalse::onCreate() {
  anim = object().getComponent<Animator>();
}

void FadeFalse::fadefalse() {
  anim->SetBoolParameter("isFading", false);
}

void FadeFalse::describe(Describe<FadeFalse>& d) {
  d.field("anim", &FadeFalse::anim);
  d.op("fadefalse", &FadeFalse::fadefalse);
}

BF_COMPONENT(FadeFalse)

}  // namespace bf
