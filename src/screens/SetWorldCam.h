// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Gives the canvas on its object the scene's first camera to be drawn with, on creation.
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace bf {

class SetWorldCam : public Component {
 public:
  void onCreate() override;
  static void describe(Describe<SetWorldCam>&) {}
};

}  // namespace bf
