// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Spins its object for decoration: every frame by RotPowerX, RotPowerY and RotPowerZ degrees about its own
// axes (one rotation, applied z, then x, then y). The step is per frame, not per second, so the spin follows
// the frame rate and ignores slow motion.
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace bf {

class Rotation : public Component {
 public:
  void SetRotation(float x, float y, float z);

  void onFrame() override;
  static void describe(Describe<Rotation>& d);

 private:
  float RotPowerX = 0;  // degrees per frame
  float RotPowerY = 0;
  float RotPowerZ = 0;
};

}  // namespace bf
