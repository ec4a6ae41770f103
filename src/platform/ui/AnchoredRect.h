// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rectangle of a widget, anchored in its parent's rectangle on the reference screen (see Layout.h).
//
// Anchors and pivot are fractions of a rectangle, (0, 0) top left and (1, 1) bottom right. With both anchors
// equal, `size` is the rectangle's size; with anchors apart, the rectangle spans the anchors in the parent
// plus `size` (a size of 0 with anchors (0, 0) and (1, 1) fills the parent), in reference pixels before
// scale. `offset` is the pivot's offset from the anchor point (the point between the anchors at the pivot's
// fractions); it is a view of the object's local position, so setting it moves the object, and moving the
// object (an animation, a teleport) changes it. At creation (after every field of the scene is set) the
// object is placed at its anchor point plus `offset`; the x and y of a "position" given in the scene add to
// that. Changing anchors, pivot or size later keeps the pivot where the transform puts it.
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Layout.h"

namespace bf {

class AnchoredRect : public Component {
 public:
  Vec2 anchorMin{0.5f}, anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 size{100.0f, 100.0f};

  Vec2 offset() const;
  void setOffset(Vec2 p);

  // The final rectangle on the reference screen, for hit tests and drawing.
  Rect screenRect() const { return screenRectOf(object()); }

  void onCreate() override;
  static void describe(Describe<AnchoredRect>& d);

 private:
  Vec2 anchorPoint() const;  // in the parent's local units, from the parent's pivot
  std::optional<Vec2> pendingOffset_;
  bool created_ = false;
};

}  // namespace bf
