// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/PowerUps.h"

#include "course/CourseObjects.h"
#include "course/PowerUpManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace bf {

void PowerUps::GivePowerUp(Object&, int) {}

void PowerUps::PlaySound(Object&) {}

void PowerUps::onTriggerEnter(Collider& other) {
  if (!other.object().hasTag("Player")) return;
  GivePowerUp(other.object(), Strength);
  PlaySound(other.object());
  engine().log().info("Player received " + object().name() + " Power Up");
  Remove();
}

void PowerUps::Remove() {
  // Without a PowerUpManager in the scene only the list step is skipped; the object still goes.
  if (PowerUpManager* manager = engine().findFirst<PowerUpManager>(true)) manager->Remove(object());
  engine().remove(object());
}

void PowerUps::playSoundAt(const std::string& path) {
  if (Object* p = objectForOp(*this, path, "PlaySound")) PlaySound(*p);
}

void PowerUps::describe(Describe<PowerUps>& d) {
  d.field("Strength", &PowerUps::Strength);
  d.op("PlaySound", &PowerUps::playSoundAt).op("Remove", &PowerUps::Remove);
}

BF_COMPONENT(PowerUps)

}  // namespace bf
