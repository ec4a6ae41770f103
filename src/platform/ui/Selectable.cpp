// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Selectable.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace bf {

UiSystem& Selectable::ui() const {
  return engine().system<UiSystem>();
}

bool Selectable::isPressed() const {
  return ui().pressed() == this;
}

bool Selectable::isHighlighted() const {
  return ui().hovered() == this;
}

bool Selectable::isSelected() const {
  return ui().selected() == this;
}

// A press also selects the control, so Pressed has to be tested before Selected or its colour
// would stay hidden. Disabled comes first because a control can lose interactable while it is
// still held or selected.
Selectable::State Selectable::state() const {
  if (!interactable) return State::Disabled;
  if (isPressed()) return State::Pressed;
  if (isSelected()) return State::Selected;
  if (isHighlighted()) return State::Highlighted;
  return State::Normal;
}

Color Selectable::tint() const {
  switch (state()) {
    case State::Disabled:
      return disabledColor;
    case State::Pressed:
      return pressedColor;
    case State::Selected:
      return selectedColor;
    case State::Highlighted:
      return highlightedColor;
    case State::Normal:
      break;
  }
  return normalColor;
}

void Selectable::Select() {
  ui().setSelected(this);
}

void Selectable::describe(Describe<Selectable>& d) {
  d.field("interactable", &Selectable::interactable)
      .field("normalColor", &Selectable::normalColor)
      .field("highlightedColor", &Selectable::highlightedColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("selectedColor", &Selectable::selectedColor)
      .field("disabledColor", &Selectable::disabledColor);
  d.op("Select", &Selectable::Select);
}

}  // namespace bf
