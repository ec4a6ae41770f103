// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/SetWorldCam.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace bf {

void SetWorldCam::onCreate() {
  auto* canvas = object().getComponent<Canvas>();
  auto* camera = engine().findFirst<Camera>();
  if (!canvas) {
    engine().log().warning("SetWorldCam on \"" + object().path() + "\": no canvas on the object");
    return;
  }
  canvas->camera = camera ? &camera->object() : nullptr;
}

BF_COMPONENT(SetWorldCam)

}  // namespace bf
