// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A boost: moves the shape Strength units straight down the course at once, velocity unchanged, with no
// speed cap or contact on the way; sound 1. Selected in the editor view (the debug overlay, F3), a green line
// shows where it will put the shape.
#include "course/PowerUps.h"

namespace bf {

class Boost_PU : public PowerUps {
 public:
  static constexpr int kSound = 1;

  void GivePowerUp(Object& P, int S) override;
  void PlaySound(Object& P) override;

  void onEditorDraw(Gizmos& g) override;
  static void describe(Describe<Boost_PU>& d);
};

}  // namespace bf
