// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operations that act on the player: launch, steer, pause and resume. The keyboard (read by the states)
// and the touch buttons (MobileControls) share them. One per player, made and owned by the Player.
//
// Steering indices: 0 left held, 1 left released, 2 right held, 3 right released. A held index pushes with a
// continuous force of power + control × powerMult; a released one nudges the velocity by control against the
// way it was steering, so a strong Control attribute both steers harder and stops sooner.
#include "platform/core/FieldCodec.h"
#include "platform/core/Ref.h"

namespace bf {

class Player;

class Controller {
 public:
  Controller() = default;
  virtual ~Controller() = default;
  Controller(const Controller&) = default;
  Controller& operator=(const Controller&) = default;

  Ref<Player> player;
  // Steering strength from the Control attribute: Control × controlMult, recomputed at every steering call.
  float control = 0;
  // Two units of push per point of Control: a starting character (Control 1) gets 12 against the base 10,
  // each upgrade step adds 2 more and as much again to the stop on release, which players of the shop can
  // feel.
  float controlMult = 2;
  float power = 10;     // base steering force
  float powerMult = 1;  // factor on `control` in the held force

  // An impulse of (0, -10, 0), Falling, and launch sound 7 or 8. Its callers check the state.
  virtual void Launch();
  virtual void HorizontalMovement(int index);
  // Sound 9 and the banner either way; false pauses, true resumes into the state the pause was entered from.
  virtual void Pause(bool isPaused);
};

template <>
struct FieldCodec<Controller> {
  static json save(const Controller& c);
  static Status load(const json& j, Controller& c, const LoadContext& ctx);
};

}  // namespace bf
