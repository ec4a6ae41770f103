// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/render/Camera.h"
#include "platform/render/PointLight.h"
#include "platform/render/Trail.h"

namespace bf {

Camera* RenderSystem::mainCamera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_)
    if (!best || c->depth > best->depth) best = c;
  return best;
}

void RenderSystem::lightsReaching(Vec2 center, float radius, size_t max,
                                  std::vector<const PointLight*>& out) const {
  reaching_.clear();
  for (const PointLight* l : lights_) {
    Vec3 p = l->position();
    float d = glm::length(Vec2(p.x, p.y) - center);
    if (d < l->range + radius) reaching_.emplace_back(d, l);
  }
  std::stable_sort(reaching_.begin(), reaching_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  out.clear();
  for (size_t i = 0; i < reaching_.size() && i < max; ++i) out.push_back(reaching_[i].second);
}

void RenderSystem::frameEnd() {
  float realDelta = engine_.time().frameDelta();
  for (Camera* c : cameras_) c->follow(realDelta);
  for (Trail* t : trails_) t->sample();
  particles_.step(engine_.time().scaledDelta());
  floatingTexts_.step(realDelta);
}

}  // namespace bf
