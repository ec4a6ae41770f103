// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A button with press and release bindings.
//
// Pointer: the press bindings run when a press goes down on the button; the release bindings run when that
// press is let go, wherever the pointer is by then, so that every press is followed by exactly one release (a
// held steering button can never stay held). While the press is held isPressed() is true, for controls that
// act every frame. A press on a button that cannot interact (inactive, disabled or not interactable) does
// nothing. click() (the scenario driver's "click") runs the press then the release bindings, as one tap
// would; a button that cannot interact refuses it with a warning line. Enter on the selected button
// (UiNavigation.h) is such a click.
//
// Read by the desktop backend: the Image on its object gives its look, tinted through Image::drawColor().
#include "platform/core/Clickable.h"
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace bf {

class Button : public Selectable, public Clickable {
 public:
  EventList onPress;
  EventList onRelease;

  void click() override;

  static void describe(Describe<Button>& d);

 protected:
  void pointerDown(Vec2 at) override;
  void pointerUp(Vec2 at, bool over) override;
  void submit() override { click(); }
};

}  // namespace bf
