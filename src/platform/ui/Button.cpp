// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace bf {

void Button::click() {
  if (!canInteract()) {
    // Activity is tested first, so a button that is both inactive and not interactable is reported
    // as not active.
    const char* why = !isActiveAndEnabled() ? "it is not active" : "it is not interactable";
    engine().log().warning("[ui] click on \"" + object().path() + "\" refused: " + why);
    return;
  }
  Select();
  onPress.invoke(engine());
  onRelease.invoke(engine());
}

void Button::pointerDown(Vec2) {
  onPress.invoke(engine());
}

void Button::pointerUp(Vec2, bool) {
  onRelease.invoke(engine());
}

void Button::describe(Describe<Button>& d) {
  d.base<Selectable>();
  d.field("onPress", &Button::onPress).field("onRelease", &Button::onRelease);
}

BF_COMPONENT(Button)

}  // namespace bf
