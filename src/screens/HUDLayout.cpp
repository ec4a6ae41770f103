// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/HUDLayout.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/AnchoredRect.h"
#include "platform/ui/UiSystem.h"
#include "screens/TouchControls.h"

namespace bf {

void HUDLayout::setRect(Object& o, Vec2 min, Vec2 screenSize) {
  auto* rect = o.getComponent<AnchoredRect>();
  if (!rect) return;
  // Anchored at the top left of its parent's rectangle, its pivot kept where it was in its own rectangle, so
  // that what its children were laid out against stays put.
  const Object* parent = o.parent();
  const Vec2 parentMin = parent ? screenRectOf(*parent).min : Vec2(0.0f);
  const Vec2 parentScale = parent ? layoutOf(*parent).scale : Vec2(1.0f);
  const Vec2 scale = parentScale * Vec2(o.localScale());
  rect->anchorMin = rect->anchorMax = Vec2(0.0f);
  rect->size = screenSize / scale;
  const Vec2 offset = (min + rect->pivot * screenSize - parentMin) / parentScale;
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
    const Vec2 size = Vec2(PanelWidth, kReferenceScreen.y) * scale;
    const float top = (kReferenceScreen.y - size.y) * 0.5f;
    for (auto [panel, left] : {std::pair{LeftPanel.get(), -PanelMargin - size.x},
                               std::pair{RightPanel.get(), kReferenceScreen.x + PanelMargin}})
      if (panel) {
        if (panel->localScale().x != scale) panel->setLocalScale(Vec3(scale, scale, 1));
        setRect(*panel, {left, top}, size);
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

  if (homes_.empty())
    for (const Ref<Object>& o : InPlayfield)
      if (o) homes_.emplace_back(o, screenRectOf(*o));
  const float k = field.size().y / kReferenceScreen.y;
  for (auto& [o, home] : homes_) {
    if (!o) continue;
    const bool beside = wide && o.get() == Hint.get() && WideHintSlot;
    // Scaled with the playfield too, so that what was laid out one above the other stays so.
    const float scale = beside ? 1.0f : k;
    if (o->localScale().x != scale) o->setLocalScale(Vec3(scale, scale, 1));
    if (beside) {
      place(*o, *WideHintSlot);
      continue;
    }
    const Vec2 centre{home.center().x, field.min.y + home.center().y * k};
    setRect(*o, centre - home.size() * (0.5f * k), home.size() * k);
  }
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
      .field("InPlayfield", &HUDLayout::InPlayfield)
      .field("Hint", &HUDLayout::Hint)
      .field("WideHintSlot", &HUDLayout::WideHintSlot)
      .field("Wide", &HUDLayout::Wide);
}

BF_COMPONENT(HUDLayout)

}  // namespace bf
