// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Image.h"

#include <algorithm>

#include <fmt/core.h>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace bf {

Color Image::drawColor() const {
  if (const auto* s = object().getComponent<Selectable>(); s && s->enabled())
    return Selectable::tinted(color, s->tint());
  return color;
}

Status FieldCodec<ImageShapeName>::load(const json& j, ImageShapeName& v, const LoadContext& ctx) {
  if (!j.is_string()) return Status::fail("expected a shape's or an icon's name, got " + j.dump());
  const std::string name = j.get<std::string>();
  bool known = std::find(kImageShapeNames.begin(), kImageShapeNames.end(), name) != kImageShapeNames.end();
  if (!known && ctx.engine) {
    const IconSet& icons = ctx.engine->system<UiSystem>().icons();
    known = icons.find(name) != nullptr;
    if (!known) {
      std::string choices;
      for (const char* s : kImageShapeNames)
        choices += fmt::format("{}\"{}\"", choices.empty() ? "" : ", ", s);
      for (const Icon& i : icons.icons()) choices += fmt::format(", \"{}\"", i.name);
      return Status::fail(
          fmt::format("\"{}\": expected one of {} (the icons of ui/icons.json)", name, choices));
    }
  }
  v.name = name;
  return {};
}

ImageShapeName Image::shapeName() const {
  return {shape == ImageShape::Icon ? icon : kImageShapeNames[size_t(shape)]};
}

void Image::setShapeName(const ImageShapeName& name) {
  for (size_t i = 0; i < kImageShapeNames.size(); ++i)
    if (name.name == kImageShapeNames[i]) {
      shape = ImageShape(i);
      icon.clear();
      return;
    }
  shape = ImageShape::Icon;
  icon = name.name;
}

void Image::describe(Describe<Image>& d) {
  d.field("color", &Image::color)
      .property("shape", &Image::shapeName, &Image::setShapeName)
      .field("cornerRadius", &Image::cornerRadius)
      .field("catchesPointer", &Image::catchesPointer);
}

BF_COMPONENT(Image)

}  // namespace bf
