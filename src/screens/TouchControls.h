// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The heads-up display's on-screen buttons for fingers (launch, left, right, glitch) shown only to a player
// who plays by touch: they appear when the screen is touched and go again when a key, a mouse button or a
// gamepad is used, so that on a desktop they never hide the shaft. The options file's `touch-controls` forces
// them on or off. Hidden means drawn and pressable no more (their widgets disabled), not inactive: the
// player's states keep showing and hiding the launch and glitch buttons by their active flags as before.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class TouchControls : public Component {
 public:
  std::vector<Ref<Object>> Controls;  // the buttons' objects
  bool Shown = false;                 // read only: whether they are shown now

  void onFirstActivation() override;
  void onFrame() override;
  static void describe(Describe<TouchControls>& d);

 private:
  void show(bool on);
};

}  // namespace bf
