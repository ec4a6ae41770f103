// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The touch controls: the heads-up display's buttons are bound to these operations in the scene. They check
// the player's state, call its Controller, repeat a held steering input every frame and carry out the touch
// glitch.
//
// Bindings used by the play scene: the left button presses [SetHorizontalIndex 0, UpdateMovement true] and
// releases [UpdateMovement false]; the right button the same with index 2; launch, glitch and pause call
// Launch, Glitch and Pause on press.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Player;

class MobileControls : public Component {
 public:
  Ref<Player> player;     // the Player of the object tagged "Player", found on creation
  bool isMoving = false;  // a steering input is held
  int HIndex = 0;         // the steering index repeated every frame while isMoving
  float VertTimer = 0;    // seconds of game time since the scene began or the last touch glitch

  void Launch();
  void SetHorizontalIndex(int index);
  void UpdateMovement(bool isNowMoving);
  // Only in Falling or Stunned, with a glitch left, more than 3 s after the scene began or the last touch
  // glitch.
  void Glitch();
  // Pauses from Idle, Falling or Stunned; resumes from Pause; nothing in any other state.
  void Pause();

  void onCreate() override;
  void onFrame() override;
  static void describe(Describe<MobileControls>& d);
};

}  // namespace bf
