// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/InputField.h"

#include "platform/core/Engine.h"
#include "platform/core/Format.h"
#include "platform/ui/UiSystem.h"

namespace bf {

namespace {
bool isHighSurrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}
}  // namespace

std::u16string InputField::fit(std::u16string t) const {
  if (characterLimit > 0 && t.size() > size_t(characterLimit)) {
    t.resize(size_t(characterLimit));
    // With a limit of 3, two letters and an emoji take 4 units; the cut leaves the emoji's first
    // half, which is dropped, giving 2 units.
    if (isHighSurrogate(t.back())) t.pop_back();  // never keep half of a character
  }
  return t;
}

void InputField::setText(const std::u16string& t) {
  std::u16string next = fit(t);
  if (!created_) {
    text_ = t;  // the limit may not be read yet: cut at creation
    return;
  }
  // Compared after the cut, so typing into a full field changes nothing and runs no bindings.
  if (next == text_) return;
  text_ = std::move(next);
  if (Text* label = textComponent.get()) label->text = text_;
  onValueChanged.invoke(engine(), toUtf8(text_));
}

void InputField::typeText(std::u16string_view typed) {
  setText(text_ + std::u16string(typed));
}

void InputField::deleteBackward() {
  if (text_.empty()) return;
  size_t n = text_.size() - 1;
  // A surrogate pair is deleted as one character: for a letter and an emoji (3 units), n goes from
  // 2 to 1.
  if (n > 0 && isHighSurrogate(text_[n - 1]) && isLowSurrogate(text_[n])) --n;
  setText(text_.substr(0, n));
}

void InputField::EndEdit() {
  onEndEdit.invoke(engine(), toUtf8(text_));
}

void InputField::onCreate() {
  created_ = true;
  text_ = fit(text_);
  if (Text* label = textComponent.get()) label->text = text_;
}

void InputField::describe(Describe<InputField>& d) {
  d.base<Selectable>();
  d.field("characterLimit", &InputField::characterLimit)
      .property("text", &InputField::text, &InputField::setText)
      .field("textComponent", &InputField::textComponent)
      .field("onValueChanged", &InputField::onValueChanged)
      .field("onEndEdit", &InputField::onEndEdit);
  d.op("EndEdit", &InputField::EndEdit);
}

BF_COMPONENT(InputField)

}  // namespace bf
