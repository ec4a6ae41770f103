// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Layout.h"

#include <algorithm>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/AnchoredRect.h"
#include "platform/ui/Canvas.h"

namespace bf {

Rect LayoutNode::screenRect() const {
  // A negative size collapses to zero before scaling.
  Vec2 s = glm::max(size, Vec2(0.0f)) * scale;
  Vec2 a = screenPivot - pivot * s;
  Vec2 b = a + s;
  return {glm::min(a, b), glm::max(a, b)};  // a negative scale mirrors the rectangle
}

LayoutNode screenNode() {
  return LayoutNode{};
}

LayoutNode childNode(const LayoutNode& parent, const Object& child) {
  Vec2 aMin{0.0f}, aMax{1.0f}, delta{0.0f}, pivot{0.5f};
  if (const auto* rt = child.getComponent<AnchoredRect>()) {
    aMin = rt->anchorMin;
    aMax = rt->anchorMax;
    delta = rt->size;
    pivot = rt->pivot;
  }
  Vec3 local = child.localPosition();
  Vec3 scale = child.localScale();
  LayoutNode n;
  n.size = (aMax - aMin) * parent.size + delta;
  n.pivot = pivot;
  n.screenPivot = parent.screenPivot + parent.scale * Vec2(local.x, local.y);
  n.scale = parent.scale * Vec2(scale.x, scale.y);
  return n;
}

Canvas* canvasOf(const Object& o) {
  Canvas* found = nullptr;
  for (const Object* p = &o; p; p = p->parent())
    if (auto* c = p->getComponent<Canvas>()) found = c;
  return found;
}

LayoutNode layoutOf(const Object& o) {
  const Canvas* canvas = canvasOf(o);
  const Object* top = canvas ? &canvas->object() : nullptr;
  std::vector<const Object*> chain;
  for (const Object* p = &o; p && p != top; p = p->parent()) chain.push_back(p);
  if (!top) chain.pop_back();  // with no canvas, the top of the hierarchy stands for the screen
  LayoutNode n = screenNode();
  // The chain was gathered from the object upwards, so it is read backwards: each node needs its
  // parent's first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) n = childNode(n, **it);
  return n;
}

}  // namespace bf
