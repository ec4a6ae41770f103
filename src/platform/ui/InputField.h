// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line text entry. Its text (16-bit units, at most `characterLimit` of them when that is above 0) is
// shown in `textComponent`. It is being edited while it is the selected control: a press on it selects it,
// and the desktop backend types into the selected field with typeText() and deleteBackward(). Editing ends
// when another control (or none) becomes selected, or with EndEdit() (the Enter key, a binding, the scenario
// driver); then the end-edit bindings run with the text (as a string argument). Every change of the text runs
// the value-changed bindings with the new text.
//
// Read by the desktop backend: its Image and text component are drawn as any widget; isFocused() for a caret.
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace bf {

class InputField : public Selectable {
 public:
  int characterLimit = 0;  // 0: no limit
  Ref<Text> textComponent;
  EventList onValueChanged{ArgKind::String};
  EventList onEndEdit{ArgKind::String};

  std::u16string text() const { return text_; }
  // Cut to the character limit; runs the value-changed bindings when the text changed.
  void setText(const std::u16string& t);
  bool isFocused() const { return isSelected(); }
  // Typing into the field: appended while the limit allows.
  void typeText(std::u16string_view typed);
  void deleteBackward();
  void EndEdit();

  void onCreate() override;
  static void describe(Describe<InputField>& d);

 protected:
  void selectionLost() override { EndEdit(); }

 private:
  std::u16string fit(std::u16string t) const;
  std::u16string text_;
  bool created_ = false;
};

}  // namespace bf
