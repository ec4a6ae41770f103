// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Text.h"

#include "platform/core/Format.h"

namespace bf {

void Text::SetText(std::string_view utf8) {
  text = toU16(std::string(utf8));
}

void Text::SetInt(int v) {
  text = toU16(std::to_string(v));
}

void Text::SetFloat(float v) {
  text = toU16(formatFloat(v));
}

void Text::describe(Describe<Text>& d) {
  d.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment)
      .field("wrap", &Text::wrap)
      .field("catchesPointer", &Text::catchesPointer);
  d.op("SetText", &Text::setTextUtf8);
}

BF_COMPONENT(Text)

}  // namespace bf
