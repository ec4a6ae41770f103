// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/Obstacles.h"

#include "course/CourseObjects.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace bf {

// Does nothing here, so a plain Obstacles component only records the player and logs.
void Obstacles::EffectPlayer(Object&, int) {}

void Obstacles::PlaySound(Object&) {}

void Obstacles::onTriggerEnter(Collider& other) {
  if (!other.object().hasTag("Player")) return;
  Player = &other.object();
  EffectPlayer(other.object(), Strength);
  PlaySound(other.object());
  engine().log().info("Player has been effected by " + object().name() + " Obstacle");
}

void Obstacles::playSoundAt(const std::string& path) {
  if (Object* p = objectForOp(*this, path, "PlaySound")) PlaySound(*p);
}

void Obstacles::describe(Describe<Obstacles>& d) {
  d.field("Strength", &Obstacles::Strength).field("Player", &Obstacles::Player);
  d.op("PlaySound", &Obstacles::playSoundAt);
}

BF_COMPONENT(Obstacles)

}  // namespace bf
