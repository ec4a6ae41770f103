// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/PointLight.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace bf {

Vec3 PointLight::position() const {
  return object().position();
}

void PointLight::onEnabled() {
  engine().system<RenderSystem>().add(*this);
}
void PointLight::onDisabled() {
  engine().system<RenderSystem>().remove(*this);
}

void PointLight::describe(Describe<PointLight>& d) {
  d.field("color", &PointLight::color)
      .field("intensity", &PointLight::intensity)
      .field("range", &PointLight::range);
}

BF_COMPONENT(PointLight)

}  // namespace bf
