// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What lies behind one course section: its colour, and the accent that tints the layers drawn over it. The
// section spans `height` world units of y centred on its object. While it is active and enabled it is in
// RenderSystem::backdrops(); the desktop backend clears the view to the colour of the section the camera is
// in (blended across the seam between two) and draws, far to near, layers that drift past at different
// rates as the camera moves: dim blocks far back, the grid, then thin streaks nearer. Headless: state only.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace bf {

class ParallaxBackdrop : public Component {
 public:
  Color color{0.02f, 0.02f, 0.05f, 1};
  Color accent{0, 0.8f, 1, 1};
  float height = 420;  // world units

  void onEnabled() override;
  void onDisabled() override;

  static void describe(Describe<ParallaxBackdrop>& d);
};

}  // namespace bf
