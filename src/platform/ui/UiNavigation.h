// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keyboard and gamepad navigation of the widgets: the navigation keys (Input.h: Up, Down, Left, Right,
// Enter) move the screen's selected control and press it; Escape runs the cancel bindings of the canvas that
// holds the navigation.
//
// Only canvases with `navigation` on take part (a menu, not the heads-up display whose buttons the arrows
// would otherwise reach while they steer), and of their controls only those the pointer could press at their
// centre: a panel brought up over a menu, with a shade over what lies below, keeps the selection inside it
// until it is put away. The navigation's canvas is the topmost one holding such a control. Each frame, after
// the pointer:
//   - a direction or Enter while no control of that canvas is selected selects its first control (hierarchy
//     order) and does nothing more, so the first press shows where the player is; once the player uses the
//     keys (until the pointer presses again), a menu with nothing selected selects its first control by
//     itself;
//   - a direction goes first to the selected control (a slider along its own axis takes it as a step of its
//     value); otherwise the selection moves to the nearest control whose centre lies that way, favouring
//     those in line with it; with none that way it stays;
//   - Enter submits the selected control (a button runs its press then its release bindings);
//   - Escape runs the `onCancel` (Canvas.h) of the innermost canvas around the controls in reach that has one
//     (a panel nested in the navigation's canvas), else the navigation canvas's own, and takes the key: the
//     game does not see that Escape go down;
//   - before all that, a selected control that went away gives the selection back (UiSystem::selectionGone):
//     to the first control of its canvas while that is still the one navigated, else to where it came from.
#include "platform/core/Math.h"

namespace bf {

class Engine;
class UiSystem;

class UiNavigation {
 public:
  // One frame's navigation: reads the keys that went down this frame.
  static void step(Engine& engine, UiSystem& ui);
};

}  // namespace bf
