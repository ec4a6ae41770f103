// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace bf {

float Slider::fit(float v) const {
  // The limits may be given in either order, and std::clamp needs the lower one first. NaN is
  // replaced before the clamp, which would let it through.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
  if (!created_) {
    value_ = v;  // the range may not be read yet: fitted at creation
    return;
  }
  // Compares with the fitted value, since the range may have changed: with 8 stored and maxValue
  // lowered to 5, setting 5 runs nothing.
  float before = value();
  value_ = fit(v);
  if (value_ != before) onValueChanged.invoke(engine(), value_);
}

float Slider::normalizedValue() const {
  // Avoids dividing by zero. A range from 10 down to 0 still works: 2.5 gives -7.5 / -10 = 0.75.
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

namespace {
bool horizontal(SliderDirection d) {
  return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
bool reversed(SliderDirection d) {
  return d == SliderDirection::RightToLeft || d == SliderDirection::BottomToTop;
}
}  // namespace

namespace {
// Where the grip's centre travels along the track: half a grip in from each end, so that at 0 and at 1 the
// grip (as wide as the track is thick) stays on the track instead of overhanging its ends.
struct Travel {
  float start, length;
};
Travel travelOf(const Rect& r, int axis) {
  float grip = std::min(r.size()[1 - axis], r.size()[axis]);
  return {r.min[axis] + grip * 0.5f, r.size()[axis] - grip};
}
}  // namespace

Rect Slider::fillRect() const {
  Rect r = screenRectOf(object());
  int axis = horizontal(direction) ? 0 : 1;
  // To the grip's centre.
  Travel tr = travelOf(r, axis);
  float centre = tr.start + normalizedValue() * tr.length;
  if (reversed(direction))
    r.min[axis] = r.min[axis] + r.max[axis] - centre;
  else
    r.max[axis] = centre;
  return r;
}

Rect Slider::handleRect() const {
  Rect r = screenRectOf(object());
  int axis = horizontal(direction) ? 0 : 1;
  float t = normalizedValue();
  Travel tr = travelOf(r, axis);
  float along = tr.start + (reversed(direction) ? 1.0f - t : t) * tr.length;
  float side = r.size()[1 - axis];
  Vec2 c = r.center();
  c[axis] = along;
  return {c - Vec2(side * 0.5f), c + Vec2(side * 0.5f)};
}

void Slider::pointerDrag(Vec2 at) {
  Rect r = screenRectOf(object());
  int axis = horizontal(direction) ? 0 : 1;
  Travel tr = travelOf(r, axis);
  if (tr.length <= 0) return;
  float t = std::clamp((at[axis] - tr.start) / tr.length, 0.0f, 1.0f);
  if (reversed(direction)) t = 1.0f - t;
  setValue(minValue + t * (maxValue - minValue));
}

bool Slider::navigate(Vec2 dir) {
  int axis = horizontal(direction) ? 0 : 1;
  if (dir[axis] == 0) return false;
  float towardsMax = reversed(direction) ? -dir[axis] : dir[axis];
  float step = wholeNumbers ? 1.0f : (maxValue - minValue) / 10;
  setValue(value() + (towardsMax > 0 ? step : -step));
  // Taken even when the value is already at its limit, so the selection does not jump away from
  // the slider.
  return true;
}

void Slider::onCreate() {
  created_ = true;
  // Assigned directly, so placing the loaded value in its range runs no bindings.
  value_ = fit(value_);
}

void Slider::describe(Describe<Slider>& d) {
  d.base<Selectable>();
  d.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .property("value", &Slider::value, &Slider::setValue)
      .field("direction", &Slider::direction)
      .field("fillColor", &Slider::fillColor)
      .field("handleColor", &Slider::handleColor)
      .field("onValueChanged", &Slider::onValueChanged);
}

BF_COMPONENT(Slider)

}  // namespace bf
