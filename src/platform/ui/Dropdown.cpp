// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Dropdown.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Format.h"
#include "platform/ui/UiSystem.h"

namespace bf {

int Dropdown::fit(int index) const {
  if (options.empty()) return 0;
  return std::clamp(index, 0, int(options.size()) - 1);
}

int Dropdown::value() const {
  // Fitted on each read too, since `options` is public and may have shrunk after value_ was
  // stored.
  return fit(value_);
}

void Dropdown::setValue(int index) {
  if (!created_) {
    value_ = index;  // the options may not be read yet: fitted at creation
    return;
  }
  int before = value();
  value_ = fit(index);
  RefreshShownValue();
  // The label is refreshed first, so the bindings see it up to date. With three options and index
  // 2 chosen, setValue(9) is clamped to 2 and runs no bindings.
  if (value_ != before) onValueChanged.invoke(engine(), value_);
}

std::u16string Dropdown::captionText() const {
  return options.empty() ? std::u16string() : options[size_t(value())];
}

void Dropdown::setCaptionText(const std::u16string& option) {
  if (!created_) {
    pendingCaption_ = option;
    return;
  }
  auto it = std::find(options.begin(), options.end(), option);
  if (it == options.end()) {
    engine().log().warning("[ui] dropdown \"" + object().path() + "\" has no option \"" + toUtf8(option) +
                           "\"");
    return;
  }
  setValue(int(it - options.begin()));
}

bool Dropdown::isExpanded() const {
  return ui().expandedDropdown() == this;
}

void Dropdown::Show() {
  if (canInteract()) ui().setExpanded(this);
}

void Dropdown::Hide() {
  // The check keeps this from closing a list that belongs to another dropdown.
  if (isExpanded()) ui().setExpanded(nullptr);
}

void Dropdown::RefreshShownValue() {
  if (Text* label = captionLabel.get()) label->text = captionText();
}

Rect Dropdown::optionRect(int index) const {
  Rect r = screenRectOf(object());
  float h = r.size().y;
  float listHeight = h * float(options.size());
  // The list goes above only if it overflows below and fits above. On a 1920-high screen, a
  // dropdown from 1500 to 1600 with five options would reach 2100, so its rows start at 1000; if
  // neither side fits, it stays below.
  bool above = r.max.y + listHeight > kReferenceScreen.y && r.min.y - listHeight >= 0;
  float top = above ? r.min.y - listHeight : r.max.y;
  Rect row = r;
  row.min.y = top + h * float(index);
  row.max.y = row.min.y + h;
  return row;
}

int Dropdown::optionAt(Vec2 at) const {
  for (int i = 0; i < int(options.size()); ++i)
    if (optionRect(i).contains(at)) return i;
  return -1;
}

void Dropdown::pointerDown(Vec2) {
  Show();
}

void Dropdown::onCreate() {
  created_ = true;
  value_ = fit(value_);
  // created_ must already be true, or the caption would just be stored as pending again. A pending
  // caption found among the options overrides the stored value, and runs the value-changed
  // bindings if the index differs.
  if (pendingCaption_) setCaptionText(*std::exchange(pendingCaption_, std::nullopt));
  RefreshShownValue();
}

void Dropdown::describe(Describe<Dropdown>& d) {
  d.base<Selectable>();
  d.field("options", &Dropdown::options)
      .property("value", &Dropdown::value, &Dropdown::setValue)
      .property("captionText", &Dropdown::captionText, &Dropdown::setCaptionText)
      .field("captionLabel", &Dropdown::captionLabel)
      .field("listColor", &Dropdown::listColor)
      .field("itemTextColor", &Dropdown::itemTextColor)
      .field("itemFontSize", &Dropdown::itemFontSize)
      .field("onValueChanged", &Dropdown::onValueChanged);
  d.op("Show", &Dropdown::Show)
      .op("Hide", &Dropdown::Hide)
      .op("RefreshShownValue", &Dropdown::RefreshShownValue);
}

BF_COMPONENT(Dropdown)

}  // namespace bf
