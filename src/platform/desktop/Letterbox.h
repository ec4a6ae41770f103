// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fitting the portrait reference screen (1080 x 1920) into a window of any size: the largest rectangle of the
// reference's shape, centred, with room beside it on the other sides. Also maps window points to reference
// points.
#include "platform/core/Math.h"

namespace bf {

// A rectangle in pixels, origin at the top left of the window, y down.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Letterbox {
 public:
  Letterbox() = default;
  // `width` x `height` pixels of window; sizes of zero or less give an empty view.
  Letterbox(int width, int height, float refWidth = 1080, float refHeight = 1920);

  const PixelRect& view() const { return view_; }
  int windowWidth() const { return width_; }
  int windowHeight() const { return height_; }
  // The view's y measured from the bottom of the window, as OpenGL wants it.
  int viewBottomY() const { return height_ - (view_.y + view_.h); }
  // Pixels per reference unit (the same on both axes).
  float scale() const { return scale_; }

  // A window point (pixels, top left origin) on the reference screen; points in the room beside the view map
  // outside [0, refWidth] x [0, refHeight], where only the widgets of canvases that span the window are.
  Vec2 toReference(Vec2 windowPoint) const;

 private:
  int width_ = 0, height_ = 0;
  PixelRect view_;
  float scale_ = 0;
};

}  // namespace bf
