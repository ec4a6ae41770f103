// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The part every control shares (button, slider, dropdown, input field): whether it can be used, its state
// for the pointer and the selection, and the colours that tint the image on its object in each state.
//
// States, first match wins: disabled (not interactable), pressed (a pointer press on it is held), selected
// (the screen's one selected control, UiSystem), highlighted (the pointer is over it), normal. The pointer
// reaches a control through UiSystem, which calls the pointer hooks below.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace bf {

class UiSystem;

class Selectable : public Component {
 public:
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Active, enabled and interactable: a pointer or a click can use it now.
  bool canInteract() const { return interactable && isActiveAndEnabled(); }
  bool isPressed() const;
  bool isHighlighted() const;
  bool isSelected() const;
  State state() const;
  // The colour of the current state.
  Color tint() const;
  static Color tinted(const Color& c, const Color& tint) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
  }

  // Makes this the selected control.
  void Select();

  static void describe(Describe<Selectable>& d);

 protected:
  friend class UiSystem;
  friend class UiNavigation;
  UiSystem& ui() const;
  // A pointer press went down on this control (it can interact).
  virtual void pointerDown(Vec2 /*at*/) {}
  // Every frame the press started on this control is held (and the frame it is let go), with the pointer
  // where it is now.
  virtual void pointerDrag(Vec2 /*at*/) {}
  // The press started on this control was let go; `over` tells whether the pointer is still over it.
  virtual void pointerUp(Vec2 /*at*/, bool /*over*/) {}
  // Another control (or none) became the selected one.
  virtual void selectionLost() {}
  // Keyboard or gamepad (UiNavigation.h): Enter on the selected control; a direction (a unit step on the
  // screen, y down) that the control may take for itself, returning true, instead of moving the selection.
  virtual void submit() {}
  virtual bool navigate(Vec2 /*direction*/) { return false; }
};

}  // namespace bf
