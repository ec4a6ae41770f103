// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Screen layout of widgets on the portrait reference screen: 1080 x 1920 reference pixels, origin top left, y
// down.
//
// Under a canvas an object's transform is its place on the screen: local x and y are reference pixels (x
// right, y down) from the parent's pivot point, and local x/y scale scales its rectangle (and its children)
// about that point. The canvas itself always covers the whole reference screen with its pivot at the centre,
// whatever its own transform says. Rotation plays no part in widget layout. An object without an AnchoredRect
// lays out as a default one: stretched over its parent's rectangle, pivot at its centre.
#include "platform/core/Math.h"

namespace bf {

class Object;
class Canvas;

// A rectangle in reference pixels; `min` is its top-left corner. Contains points on its top and left edges
// but not on its bottom and right ones, so two rectangles side by side never both hold a point.
struct Rect {
  Vec2 min{0}, max{0};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr Vec2 kReferenceScreen{1080.0f, 1920.0f};

// One object's layout: its rectangle in its own units (before scale) and where that lands on the screen.
struct LayoutNode {
  Vec2 size{kReferenceScreen};  // in the object's own units (reference pixels before scale)
  Vec2 pivot{0.5f};             // fraction of the rectangle, (0, 0) top left
  Vec2 screenPivot{kReferenceScreen * 0.5f};
  Vec2 scale{1.0f};  // accumulated local scale below the canvas
  Rect screenRect() const;
};

// The layout of the top of a widget tree: the whole reference screen.
LayoutNode screenNode();
// The layout of `child` given its parent's.
LayoutNode childNode(const LayoutNode& parent, const Object& child);

// The canvas an object is laid out and drawn on: its topmost Canvas ancestor (itself included), or nullptr.
Canvas* canvasOf(const Object& o);
// The object's layout, walking down from its canvas (or, with none, from the top of its hierarchy).
LayoutNode layoutOf(const Object& o);
inline Rect screenRectOf(const Object& o) {
  return layoutOf(o).screenRect();
}

}  // namespace bf
