// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A camera: where the world is seen from, how (perspective or orthographic) and over what background colour.
// With no rotation it looks along -z with y up. It may follow a target object: at the end of every frame it
// moves towards the target's position plus `followOffset`, at once when `followSmoothing` is 0, otherwise
// closing about 63% of the gap every `followSmoothing` seconds of real time (so slow motion does not make the
// camera lag).
//
// The desktop backend draws the world with RenderSystem::mainCamera(): view from viewMatrix(), projection
// from projectionMatrix(width / height), the screen cleared to `background`. Canvases drawn by a camera keep
// a reference to the camera's object. Headless: state only.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

enum class Projection { Perspective, Orthographic };

template <>
struct FieldCodec<Projection> {
  static json save(Projection p) { return p == Projection::Perspective ? "perspective" : "orthographic"; }
  static Status load(const json& j, Projection& p, const LoadContext&);
};

class Camera : public Component {
 public:
  Projection projection = Projection::Perspective;
  float fieldOfView = 60;       // vertical, degrees (perspective)
  float orthographicSize = 10;  // half the visible height, world units (orthographic)
  float nearClip = 0.1f;
  float farClip = 500;
  Color background{0.02f, 0.02f, 0.05f, 1};
  int depth = 0;  // the highest depth among active cameras draws the world
  Ref<Object> followTarget;
  Vec3 followOffset{0, 0, 20};
  float followSmoothing = 0;  // seconds; 0 keeps the camera rigidly on the target

  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const;

  // Called by RenderSystem at the end of each frame with the real (unscaled) frame delta.
  void follow(float realDelta);

  void onEnabled() override;
  void onDisabled() override;

  static void describe(Describe<Camera>& d);
};

}  // namespace bf
