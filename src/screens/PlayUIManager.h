// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One per play scene: shows the run-end screens on cue from the Dead state. The canvas "DeathCanvas" (which
// carries the DeathMenu) is taken by name on creation, so it is active in the scene file, and hidden on first
// activation. While the last death waits, DeathAnim shows the canvas and its death panel; when the wait is
// over, Death swaps the death panel for the end-of-run menu, hands the menu the run's points, ends the run's
// recording and offers the death replay.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class DeathMenu;

class PlayUIManager : public Component {
 public:
  Ref<Object> DeathCanvas;

  // Every physics step of the last death's wait: the canvas and the death panel shown, its "Start" trigger
  // set.
  void DeathAnim();
  // Once, when that wait ends, while the player is still active: the menu shown with the run's points.
  void Death();

  void onCreate() override;
  void onFirstActivation() override;
  static void describe(Describe<PlayUIManager>& d);

 private:
  DeathMenu* menu() const;
};

}  // namespace bf
