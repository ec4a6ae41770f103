#include "platform/render/RenderSystem.h"

#include "platform/render/Camera.h"
#include "platform/render/TrailRenderer.h"

namespace bf {

Camera* RenderSystem::mainCamera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_)
    if (!best || c->depth > best->depth) best = c;
  return best;
}

void RenderSystem::frameEnd() {
  float realDelta = engine_.time().unscaledDeltaTime();
  for (Camera* c : cameras_) c->follow(realDelta);
  for (TrailRenderer* t : trails_) t->sample();
}

}  // namespace bf
