// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A waypoint mover: every frame, while MoveSpeed is at least 1, its object heads for waypoint NextIndex at
// MoveSpeed units per second of game time and stops exactly on it. It turns to the next waypoint (wrapping to
// the first) only when that waypoint's own collider enters its trigger, so the waypoints carry small trigger
// volumes and the mover a collider they meet (a kinematic body's solid, say).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class WaypointSystem : public Component {
 public:
  int MoveSpeed = 0;  // units per second; below 1 the object stays where it is
  std::vector<Ref<Object>> WayPoints;

  void Move();

  void onFrame() override;
  void onTriggerEnter(Collider& other) override;
  static void describe(Describe<WaypointSystem>& d);

 private:
  // The waypoint headed for, or nullptr when there is none (an empty list, an index set out of range, a
  // waypoint removed).
  Object* target() const;

  int CurIndex = -1;  // waypoints reached minus one
  int NextIndex = 0;
};

}  // namespace bf
