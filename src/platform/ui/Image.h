// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A coloured image: a filled rectangle, one of the built-in shapes, or an icon of the game's icon set
// (IconSet.h), drawn in the widget's colour. Icons are drawn in the largest square centred in the rectangle;
// the other shapes fill it.
//
// Read by the desktop backend: shape, icon, cornerRadius (reference pixels, for "rounded"), drawColor() (the
// colour after the state of a button, slider or other control on the same object), and the rectangle from
// screenRectOf(object()).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/Tintable.h"
#include "platform/ui/NamedEnum.h"

namespace bf {

enum class ImageShape { Rect, Rounded, Circle, Ring, Triangle, Icon };
inline constexpr std::array<const char*, 5> kImageShapeNames{"rect", "rounded", "circle", "ring", "triangle"};

// The scene's "shape" of an Image: a built-in shape's name, or an icon's. Loading refuses a name that is
// neither, the engine's icon set (UiSystem::icons) being the icons.
struct ImageShapeName {
  std::string name;
};

template <>
struct FieldCodec<ImageShapeName> {
  static json save(const ImageShapeName& v) { return v.name; }
  static Status load(const json& j, ImageShapeName& v, const LoadContext& ctx);
};

// Animation's colour and alpha tracks drive `color`.
class Image : public Component, public Tintable {
 public:
  Color color{1, 1, 1, 1};
  ImageShape shape = ImageShape::Rect;
  std::string icon;  // the icon's name while `shape` is Icon
  float cornerRadius = 24.0f;
  bool catchesPointer =
      true;  // takes pointer presses, so that a panel stops presses reaching what lies below

  // `color` tinted by the state colour of an enabled control (button, slider...) on the same object.
  Color drawColor() const;
  Color tint() const override { return color; }
  ImageShapeName shapeName() const;
  void setShapeName(const ImageShapeName& name);
  void setTint(Color c) override { color = c; }

  static void describe(Describe<Image>& d);
};

}  // namespace bf
