// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Image.h"

#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"

namespace bf {

Color Image::drawColor() const {
  if (const auto* s = object().getComponent<Selectable>(); s && s->enabled())
    return Selectable::tinted(color, s->tint());
  return color;
}

void Image::describe(Describe<Image>& d) {
  d.field("color", &Image::color)
      .field("shape", &Image::shape)
      .field("cornerRadius", &Image::cornerRadius)
      .field("raycastTarget", &Image::raycastTarget);
}

BF_COMPONENT(Image)

}  // namespace bf
