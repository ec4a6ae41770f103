// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace bf {

Status FieldCodec<Projection>::load(const json& j, Projection& p, const LoadContext&) {
  if (j == "perspective") {
    p = Projection::Perspective;
  } else if (j == "orthographic") {
    p = Projection::Orthographic;
  } else {
    // Any other value fails and leaves `p` as it was.
    return Status::fail("expected \"perspective\" or \"orthographic\"");
  }
  return {};
}

glm::mat4 Camera::viewMatrix() const {
  // Scale on the camera's object must not stretch the view: only position and rotation count.
  glm::mat4 world = glm::translate(glm::mat4(1), object().position()) * glm::mat4_cast(object().rotation());
  // The inverse takes world space to camera space: for an unrotated camera at z = 20, the world
  // origin lands at z = -20.
  return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  if (projection == Projection::Orthographic) {
    // Half extents: size 10 with aspect 1.5 gives h = 10 and w = 15, a view 30 units wide and 20
    // high.
    float h = orthographicSize, w = orthographicSize * aspect;
    return glm::ortho(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

void Camera::follow(float realDelta) {
  Object* target = followTarget.get();
  if (!target) return;
  Vec3 goal = target->position() + followOffset;
  Vec3 here = object().position();
  // Handling 0 and below here also keeps the division below away from zero.
  if (followSmoothing <= 0) {
    if (here != goal) object().setPosition(goal);
    return;
  }
  // Exponential decay makes the result independent of the frame rate for a still target: with
  // smoothing 0.5, one step of 0.5 s leaves e^-1, about 37% of the gap, and two steps of 0.25 s
  // leave 0.607 * 0.607, the same 37%.
  float k = 1 - std::exp(-realDelta / followSmoothing);
  object().setPosition(here + (goal - here) * k);
}

void Camera::onEnabled() {
  engine().system<RenderSystem>().add(*this);
}
void Camera::onDisabled() {
  engine().system<RenderSystem>().remove(*this);
}

void Camera::describe(Describe<Camera>& d) {
  d.field("projection", &Camera::projection)
      .field("fieldOfView", &Camera::fieldOfView)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("background", &Camera::background)
      .field("depth", &Camera::depth)
      .field("followTarget", &Camera::followTarget)
      .field("followOffset", &Camera::followOffset)
      .field("followSmoothing", &Camera::followSmoothing);
}

BF_COMPONENT(Camera)

}  // namespace bf
