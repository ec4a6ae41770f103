// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A point light at its object's world position. The desktop backend lights "lit" materials with every light
// in RenderSystem::lights(): colour × intensity, falling off to nothing at `range` world units. Headless:
// state only.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace bf {

class PointLight : public Component {
 public:
  Color color{};
  float intensity = 1;  // 0 and up; 1 is the colour as given
  float range = 10;     // world units

  Vec3 position() const;

  void onEnabled() override;
  void onDisabled() override;

  static void describe(Describe<PointLight>& d);
};

}  // namespace bf
