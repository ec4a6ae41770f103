// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A coloured image: a filled rectangle, or one of the built-in shapes drawn in the widget's colour. Icon
// shapes (from "arrowLeft" on) are drawn in the largest square centred in the rectangle; the others fill it.
//
// Read by the desktop backend: shape, cornerRadius (reference pixels, for "rounded"), drawColor() (the colour
// after the state of a button, slider or other control on the same object), and the rectangle from
// screenRectOf(object()).
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/Tintable.h"
#include "platform/ui/NamedEnum.h"

namespace bf {

enum class ImageShape {
  Rect,
  Rounded,
  Circle,
  Ring,
  Triangle,
  ArrowLeft,
  ArrowRight,
  ArrowDown,
  Pause,
  Bounce,
  Break,
  Life,
  Glitch,
  Skull,
};
inline constexpr std::array<const char*, 14> kImageShapeNames{
    "rect",      "rounded", "circle", "ring",  "triangle", "arrowLeft", "arrowRight",
    "arrowDown", "pause",   "bounce", "break", "life",     "glitch",    "skull"};

template <>
struct FieldCodec<ImageShape> {
  static json save(ImageShape v) { return saveEnumName(v, kImageShapeNames); }
  static Status load(const json& j, ImageShape& v, const LoadContext&) {
    return loadEnumName(j, v, kImageShapeNames);
  }
};

// Animation's colour and alpha tracks drive `color`.
class Image : public Component, public Tintable {
 public:
  Color color{1, 1, 1, 1};
  ImageShape shape = ImageShape::Rect;
  float cornerRadius = 24.0f;
  bool raycastTarget = true;  // takes pointer presses, so that a panel stops presses reaching what lies below

  // `color` tinted by the state colour of an enabled control (button, slider...) on the same object.
  Color drawColor() const;
  Color tint() const override { return color; }
  void setTint(Color c) override { color = c; }

  static void describe(Describe<Image>& d);
};

}  // namespace bf
