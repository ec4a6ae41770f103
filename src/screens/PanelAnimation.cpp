// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/PanelAnimation.h"

#include "platform/anim/Animator.h"
#include "platform/core/Object.h"

namespace bf {

void toFirstAnimator(Ref<Animator>& field) {
  field = field->object().getComponent<Animator>();
}

void switchPanel(Ref<Animator>& field, const char* parameter, bool on) {
  toFirstAnimator(field);
  field->SetBoolParameter(parameter, on);
}

}  // namespace bf
