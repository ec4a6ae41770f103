// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/HUDLayout.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/AnchoredRect.h"
#include "platform/ui/UiSystem.h"
#include "screens/TouchControls.h"

namespace bf {

void HUDLayout::setRect(Object& o, Vec2 min, Vec2 size) {
  auto* rect = o.getComponent<AnchoredRect>();
  if (!rect) return;
  // Placed from the top left of its parent's rectangle, so that the rectangle lands at `min` on the screen.
  const Object* parent = o.parent();
  const Vec2 parentMin = parent ? screenRectOf(*parent).min : Vec2(0.0f);
  rect->anchorMin = rect->anchorMax = rect->pivot = Vec2(0.0f);
  rect->size = size;
  const Vec2 scale = parent ? layoutOf(*parent).scale : Vec2(1.0f);
  const Vec2 offset = (min - parentMin) / scale;
  if (rect->offset() != offset) rect->setOffset(offset);
}

void HUDLayout::place(Object& control, const Object& slot) {
  const Rect r = screenRectOf(slot);
  setRect(control, r.min, r.size());
}

void HUDLayout::onFrame() {
  UiSystem& ui = engine().system<UiSystem>();
  const Rect area = ui.windowArea();
  const float room = std::min(-area.min.x, area.max.x - kReferenceScreen.x);
  const bool wide = room >= PanelsFrom;
  const TouchControls* touchControls = object().getComponent<TouchControls>();
  const bool touch = touchControls && touchControls->Shown;

  if (wide) {
    // Narrower room scales a panel down whole, so that what is laid out in it keeps its proportions.
    const float scale = std::min(1.0f, (room - 2 * PanelMargin) / PanelWidth);
    const Vec2 size{PanelWidth, kReferenceScreen.y};
    const float top = kReferenceScreen.y * (1 - scale) * 0.5f;
    for (auto [panel, left] : {std::pair{LeftPanel.get(), -PanelMargin - PanelWidth * scale},
                               std::pair{RightPanel.get(), kReferenceScreen.x + PanelMargin}})
      if (panel) {
        setRect(*panel, {left, top}, size);
        if (panel->localScale().x != scale) panel->setLocalScale(Vec3(scale, scale, 1));
      }
  }
  if (!laidOut_ || wide != Wide) {
    laidOut_ = true;
    Wide = wide;
    if (LeftPanel) LeftPanel->setActive(wide);
    if (RightPanel) RightPanel->setActive(wide);
    for (auto& o : InField)
      if (o) o->setActive(!wide);
  }

  Rect field{Vec2(0.0f), kReferenceScreen};
  if (!wide) {
    const float bottom = std::max(area.max.y, kReferenceScreen.y);
    const float top = bottom - StripHeight;
    if (Strip) {
      setRect(*Strip, {0, top}, {kReferenceScreen.x, StripHeight});
      Strip->setActive(touch);
    }
    if (touch) field.max.y = std::min(kReferenceScreen.y, top);
  } else if (Strip) {
    Strip->setActive(false);
  }
  if (ui.playfield() != field) ui.setPlayfield(field);

  const std::vector<Ref<Object>>& slots = wide ? WideSlots : TallSlots;
  for (size_t i = 0; i < Controls.size() && i < slots.size(); ++i)
    if (Controls[i] && slots[i]) place(*Controls[i], *slots[i]);
}

void HUDLayout::onDisabled() {
  engine().system<UiSystem>().setPlayfield({Vec2(0.0f), kReferenceScreen});
  laidOut_ = false;
}

void HUDLayout::describe(Describe<HUDLayout>& d) {
  d.field("PanelsFrom", &HUDLayout::PanelsFrom)
      .field("PanelWidth", &HUDLayout::PanelWidth)
      .field("PanelMargin", &HUDLayout::PanelMargin)
      .field("StripHeight", &HUDLayout::StripHeight)
      .field("LeftPanel", &HUDLayout::LeftPanel)
      .field("RightPanel", &HUDLayout::RightPanel)
      .field("InField", &HUDLayout::InField)
      .field("Strip", &HUDLayout::Strip)
      .field("Controls", &HUDLayout::Controls)
      .field("WideSlots", &HUDLayout::WideSlots)
      .field("TallSlots", &HUDLayout::TallSlots)
      .field("Wide", &HUDLayout::Wide);
}

BF_COMPONENT(HUDLayout)

}  // namespace bf
