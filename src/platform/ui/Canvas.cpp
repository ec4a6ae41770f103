// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace bf {

void Canvas::onEnabled() {
  engine().system<UiSystem>().addCanvas(*this);
}

void Canvas::onDisabled() {
  engine().system<UiSystem>().removeCanvas(*this);
}

void Canvas::describe(Describe<Canvas>& d) {
  d.field("renderMode", &Canvas::renderMode)
      .field("camera", &Canvas::camera)
      .field("drawOrder", &Canvas::drawOrder)
      .field("navigation", &Canvas::navigation)
      .field("spansWindow", &Canvas::spansWindow)
      .field("onCancel", &Canvas::onCancel);
}

BF_COMPONENT(Canvas)

}  // namespace bf
