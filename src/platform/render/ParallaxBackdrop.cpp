// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/ParallaxBackdrop.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace bf {

void ParallaxBackdrop::onEnabled() {
  engine().system<RenderSystem>().add(*this);
}
void ParallaxBackdrop::onDisabled() {
  engine().system<RenderSystem>().remove(*this);
}

void ParallaxBackdrop::describe(Describe<ParallaxBackdrop>& d) {
  d.field("color", &ParallaxBackdrop::color)
      .field("accent", &ParallaxBackdrop::accent)
      .field("height", &ParallaxBackdrop::height);
}

BF_COMPONENT(ParallaxBackdrop)

}  // namespace bf
