// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/Switch_PU.h"

#include "course/CourseObjects.h"
#include "platform/core/Object.h"

namespace bf {

namespace {

void setAllActive(const std::vector<Ref<Object>>& objects, bool on) {
  for (const Ref<Object>& o : objects)
    if (o) o->setActive(on);
}

}  // namespace

void Switch_PU::onCreate() {
  setAllActive(ObjectsToTurnOn, false);
}

void Switch_PU::GivePowerUp(Object&, int) {
  if (!ObjectsToTurnOn.empty()) TurnOn();
  // Hiding comes second, so an object in both lists ends up hidden.
  if (!ObjectsToTurnOff.empty()) TurnOff();
}

void Switch_PU::PlaySound(Object& P) {
  playEffectOn(P, kSound);
}

void Switch_PU::TurnOn() {
  setAllActive(ObjectsToTurnOn, true);
}

void Switch_PU::TurnOff() {
  setAllActive(ObjectsToTurnOff, false);
}

void Switch_PU::describe(Describe<Switch_PU>& d) {
  d.base<PowerUps>();
  d.field("ObjectsToTurnOn", &Switch_PU::ObjectsToTurnOn)
      .field("ObjectsToTurnOff", &Switch_PU::ObjectsToTurnOff);
  d.op("TurnOn", &Switch_PU::TurnOn).op("TurnOff", &Switch_PU::TurnOff);
}

BF_COMPONENT(Switch_PU)

}  // namespace bf
