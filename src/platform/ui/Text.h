// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text label. The text is a sequence of 16-bit units, as all the game's texts are (its length is its number
// of units); scene files write it as UTF-8.
//
// Read by the desktop backend: text, fontSize (reference pixels, the height of a line), color, alignment
// (where the lines sit in the rectangle), wrap (break lines at spaces to fit the rectangle's width; text that
// still does not fit overflows the rectangle rather than being cut), and the rectangle from
// screenRectOf(object()).
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/Tintable.h"
#include "platform/ui/NamedEnum.h"

namespace bf {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
inline constexpr std::array<const char*, 9> kTextAlignNames{
    "topLeft", "top", "topRight", "left", "center", "right", "bottomLeft", "bottom", "bottomRight"};

template <>
struct FieldCodec<TextAlign> {
  static json save(TextAlign v) { return saveEnumName(v, kTextAlignNames); }
  static Status load(const json& j, TextAlign& v, const LoadContext&) {
    return loadEnumName(j, v, kTextAlignNames);
  }
};

// Animation's colour and alpha tracks drive `color`.
class Text : public Component, public Tintable {
 public:
  std::u16string text;
  float fontSize = 48.0f;
  Color color{1, 1, 1, 1};
  TextAlign alignment = TextAlign::Center;
  bool wrap = true;
  bool catchesPointer = false;  // when true the label takes pointer presses like an image does

  void SetText(std::u16string t) { text = std::move(t); }
  void SetText(std::string_view utf8);
  // Whole numbers in plain decimal, with a leading minus when negative.
  void SetInt(int v);
  // The general float form: up to seven significant digits, no trailing zeros.
  void SetFloat(float v);
  Color tint() const override { return color; }
  void setTint(Color c) override { color = c; }

  static void describe(Describe<Text>& d);

 private:
  void setTextUtf8(const std::string& utf8) { SetText(std::string_view(utf8)); }
};

}  // namespace bf
