// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace bf {

float TrailRenderer::ageOf(const TrailPoint& p) const {
  return float(engine().time().time() - p.time);
}

float TrailRenderer::fraction(float age) const {
  // A `time` of 0 or less counts as fully aged, which also avoids dividing by zero.
  return time > 0 ? std::clamp(age / time, 0.0f, 1.0f) : 1.0f;
}

float TrailRenderer::widthAt(float age) const {
  float f = fraction(age);
  // With width 0.4, endWidth 0 and time 0.5, age 0.25 gives 0.2.
  return width + (endWidth - width) * f;
}

Color TrailRenderer::colorAt(float age) const {
  Color c = material ? material->color : Color{};
  c.a *= 1 - fraction(age);
  return c;
}

void TrailRenderer::sample() {
  double now = engine().time().time();
  while (!points_.empty() && now - points_.front().time > double(time)) points_.pop_front();
  Vec3 p = object().position();
  // Measured from the last recorded point, not the last frame, so slow movement still adds up to a
  // new point.
  if (!points_.empty() && glm::distance(points_.back().position, p) < minVertexDistance) return;
  if (points_.size() == kMaxPoints) points_.pop_front();
  points_.push_back({p, now});
}

void TrailRenderer::onEnabled() {
  Clear();
  engine().system<RenderSystem>().add(*this);
}

void TrailRenderer::onDisabled() {
  Clear();
  engine().system<RenderSystem>().remove(*this);
}

void TrailRenderer::describe(Describe<TrailRenderer>& d) {
  d.field("time", &TrailRenderer::time)
      .field("width", &TrailRenderer::width)
      .field("endWidth", &TrailRenderer::endWidth)
      .field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .field("material", &TrailRenderer::material);
  d.op("Clear", &TrailRenderer::Clear);
}

BF_COMPONENT(TrailRenderer)

}  // namespace bf
