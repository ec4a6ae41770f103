// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/Trail.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace bf {

float Trail::ageOf(const TrailPoint& p) const {
  return float(engine().time().time() - p.time);
}

float Trail::fraction(float age) const {
  return lifetime > 0 ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1.0f;
}

float Trail::widthAt(float age) const {
  float f = fraction(age);
  return width + (endWidth - width) * f;
}

Color Trail::colorAt(float age) const {
  Color c = material ? material->color : Color{};
  c.a *= 1 - fraction(age);
  return c;
}

void Trail::sample() {
  double now = engine().time().time();
  while (!points_.empty() && now - points_.front().time > double(lifetime)) points_.pop_front();
  Vec3 p = object().position();
  if (!points_.empty() && glm::distance(points_.back().position, p) < pointSpacing) return;
  if (points_.size() == kMaxPoints) points_.pop_front();
  points_.push_back({p, now});
}

void Trail::onEnabled() {
  Clear();
  engine().system<RenderSystem>().add(*this);
}

void Trail::onDisabled() {
  Clear();
  engine().system<RenderSystem>().remove(*this);
}

void Trail::describe(Describe<Trail>& d) {
  d.field("lifetime", &Trail::lifetime)
      .field("width", &Trail::width)
      .field("endWidth", &Trail::endWidth)
      .field("pointSpacing", &Trail::pointSpacing)
      .field("material", &Trail::material);
  d.op("Clear", &Trail::Clear);
}

BF_COMPONENT(Trail)

}  // namespace bf
