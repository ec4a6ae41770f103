// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/WaypointSystem.h"

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace bf {

Object* WaypointSystem::target() const {
  if (NextIndex < 0 || size_t(NextIndex) >= WayPoints.size()) return nullptr;
  return WayPoints[size_t(NextIndex)].get();
}

void WaypointSystem::onFrame() {
  if (MoveSpeed >= 1) Move();
}

void WaypointSystem::Move() {
  Object* t = target();
  if (!t) return;
  Vec3 from = object().position(), to = t->position();
  Vec3 gap = to - from;
  float dist = glm::length(gap);
  float stepLen = float(MoveSpeed) * engine().time().delta();
  object().setPosition(dist <= stepLen ? to : from + gap * (stepLen / dist));
}

void WaypointSystem::onTriggerEnter(Collider& other) {
  if (WayPoints.empty() || &other.object() != target()) return;
  ++CurIndex;
  // Only NextIndex wraps; CurIndex goes on counting from lap to lap.
  if (++NextIndex == int(WayPoints.size())) NextIndex = 0;
}

void WaypointSystem::describe(Describe<WaypointSystem>& d) {
  d.field("MoveSpeed", &WaypointSystem::MoveSpeed)
      .field("WayPoints", &WaypointSystem::WayPoints)
      .field("CurIndex", &WaypointSystem::CurIndex)
      .field("NextIndex", &WaypointSystem::NextIndex);
  d.op("Move", &WaypointSystem::Move);
}

BF_COMPONENT(WaypointSystem)

}  // namespace bf
