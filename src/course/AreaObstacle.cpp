// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/AreaObstacle.h"

#include "attributes/AnimManager.h"
#include "course/CourseObjects.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"

namespace bf {

bf::Player* AreaObstacle::enter(Object& P) {
  // The qualified name is needed because the inherited member Player hides the class.
  bf::Player* p = P.getComponent<bf::Player>();
  if (!p) return nullptr;
  // Must be read before the caller changes MaxSpeed, or LoseEffects would restore the changed
  // value.
  tempSpeed = p->MaxSpeed;
  if (p->AnimMan) p->AnimMan->SetOn(slot_, true);
  return p;
}

void AreaObstacle::LoseEffects(Object& P) {
  bf::Player* p = P.getComponent<bf::Player>();
  if (!p) return;
  p->MaxSpeed = tempSpeed;
  if (p->AnimMan) p->AnimMan->SetOn(slot_, false);
}

void AreaObstacle::onTriggerLeave(Collider& other) {
  if (!other.object().hasTag("Player")) return;
  Player = &other.object();
  LoseEffects(other.object());
}

void AreaObstacle::loseEffectsAt(const std::string& path) {
  if (Object* p = objectForOp(*this, path, "LoseEffects")) LoseEffects(*p);
}

void AreaObstacle::describe(Describe<AreaObstacle>& d) {
  d.base<Obstacles>();
  d.field("tempSpeed", &AreaObstacle::tempSpeed);
  d.op("LoseEffects", &AreaObstacle::loseEffectsAt);
}

}  // namespace bf
