// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace bf {

Letterbox::Letterbox(int width, int height, float refWidth, float refHeight)
    : width_(width), height_(height) {
  if (width <= 0 || height <= 0 || refWidth <= 0 || refHeight <= 0) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    return;
  }
  // The smaller ratio fits both axes: a 1920 x 1080 window gives 0.5625 and a 608 x 1080 view at x
  // = 656.
  scale_ = std::min(float(width) / refWidth, float(height) / refHeight);
  // Round the view to whole pixels and keep it inside the window.
  view_.w = std::clamp(int(std::lround(refWidth * scale_)), 1, width);
  view_.h = std::clamp(int(std::lround(refHeight * scale_)), 1, height);
  view_.x = (width - view_.w) / 2;
  view_.y = (height - view_.h) / 2;
}

Vec2 Letterbox::toReference(Vec2 p) const {
  // An empty view has no scale to divide by; (-1, -1) lies outside the reference screen.
  if (scale_ <= 0) return Vec2(-1, -1);
  return Vec2((p.x - float(view_.x)) / scale_, (p.y - float(view_.y)) / scale_);
}

}  // namespace bf
