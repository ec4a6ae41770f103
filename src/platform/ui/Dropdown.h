// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A dropdown: a list of option texts and the index of the chosen one (`value`), shown in its caption label.
//
// A press on the dropdown opens its list; while the list is open the next press anywhere is taken by it: on
// an option row it chooses that option, elsewhere it only closes the list. Changing `value` (a row, setValue,
// the scenario driver's "set") clamps it to the options, shows the option in `captionLabel` and, when it
// changed, runs the value-changed bindings with the new index. captionText() is the text of the chosen option
// (empty with no options); setting it chooses the first option with that text.
//
// Read by the desktop backend: its own Image and caption label are drawn as any widget; while isExpanded(),
// the list is drawn above every canvas: optionRect(i) for each option (rows of the dropdown's height, below
// it, or above it when they would leave the screen), in listColor, with the option text in itemTextColor at
// itemFontSize, the chosen row tinted by selectedColor.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace bf {

class Dropdown : public Selectable {
 public:
  std::vector<std::u16string> options;
  Ref<Text> captionLabel;
  Color listColor{0.08f, 0.08f, 0.1f, 1};
  Color itemTextColor{1, 1, 1, 1};
  float itemFontSize = 40.0f;
  EventList onValueChanged{ArgKind::Int};

  int value() const;
  void setValue(int index);
  std::u16string captionText() const;
  void setCaptionText(const std::u16string& option);

  bool isExpanded() const;
  void Show();
  void Hide();
  // Writes the chosen option into the caption label (after the options were changed in code).
  void RefreshShownValue();

  Rect optionRect(int index) const;
  // The option row under `at`, or -1.
  int optionAt(Vec2 at) const;

  void onCreate() override;
  static void describe(Describe<Dropdown>& d);

 protected:
  void pointerDown(Vec2 at) override;

 private:
  int fit(int index) const;
  int value_ = 0;
  std::optional<std::u16string> pendingCaption_;  // given before the options were read
  bool created_ = false;
};

}  // namespace bf
