// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/EnviromentMovement.h"

#include "platform/core/Engine.h"

namespace bf {

void EnviromentMovement::onFrame() {
  moveEnviroment();
}

void EnviromentMovement::moveEnviroment() {
  Object& o = object();
  o.setPosition(o.position() + o.rotation() * Vec3(0, speed * engine().time().delta(), 0));
}

void EnviromentMovement::onContact(const Contact& contact) {
  if (contact.otherObject && contact.otherObject->hasTag("Border")) deleteEnviroment();
}

void EnviromentMovement::deleteEnviroment() {
  // Further contacts can arrive during the delay, so the flag keeps the removal from being
  // scheduled twice.
  if (leaving_) return;
  leaving_ = true;
  engine().remove(object(), kRemoveDelay);
}

void EnviromentMovement::describe(Describe<EnviromentMovement>& d) {
  d.field("speed", &EnviromentMovement::speed);
  d.op("moveEnviroment", &EnviromentMovement::moveEnviroment)
      .op("deleteEnviroment", &EnviromentMovement::deleteEnviroment);
}

BF_COMPONENT(EnviromentMovement)

}  // namespace bf
