// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/Widgets.h"

#include "platform/core/Engine.h"
#include "platform/ui/AnchoredRect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace bf::widgets {

Box Box::fill(float margin) {
  // The anchors span the whole parent, so the size is a difference: a margin of 20 in a 1080-wide
  // parent gives 1080 - 40 = 1040.
  return {Vec2(0), Vec2(1), Vec2(0.5f), Vec2(-2 * margin), Vec2(0)};
}

Box Box::strip(float top, float height, float margin) {
  // Both vertical anchors are 0, so the parent's height adds nothing and `height` is the full
  // height.
  return {Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(-2 * margin, height), Vec2(0, top)};
}

Box Box::at(Vec2 centre, Vec2 size) {
  return {Vec2(0), Vec2(0), Vec2(0.5f), size, centre};
}

Object& screen(Engine& engine, const std::string& name, int drawOrder) {
  Object& root = engine.createObject(name);
  auto& canvas = root.addComponent<Canvas>();
  canvas.drawOrder = drawOrder;
  canvas.navigation = true;
  engine.keepAcrossLoads(root);
  return root;
}

Object& child(Object& parent, const std::string& name, const Box& box) {
  Object& o = parent.engine().createObject(name);
  o.setParent(&parent, false);
  auto& rect = o.addComponent<AnchoredRect>();
  rect.anchorMin = box.anchorMin;
  rect.anchorMax = box.anchorMax;
  rect.pivot = box.pivot;
  rect.size = box.size;
  rect.setOffset(box.position);
  return o;
}

Image& fill(Object& o, Color color) {
  auto& image = o.addComponent<Image>();
  image.color = color;
  return image;
}

Text& label(Object& o, std::string_view text, float fontSize, Color color, TextAlign align) {
  auto& t = o.addComponent<Text>();
  t.SetText(text);
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = align;
  return t;
}

Button& button(Object& o, Object& target, const std::string& typeName, const std::string& op) {
  auto& b = o.addComponent<Button>();
  // Only the release is bound, so a tap or a click() calls the operation once.
  b.onRelease.calls.push_back(EventCall{Ref<Object>(&target), typeName, op, nullptr});
  return b;
}

}  // namespace bf::widgets
