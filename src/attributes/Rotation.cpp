// SPDX-License-Identifier: GPL-3.0-or-later
#include "attributes/Rotation.h"

#include "platform/core/Object.h"

namespace bf {

void Rotation::SetRotation(float x, float y, float z) {
  RotPowerX = x;
  RotPowerY = y;
  RotPowerZ = z;
}

void Rotation::onFrame() {
  if (RotPowerX == 0 && RotPowerY == 0 && RotPowerZ == 0) return;
  // Y × X × Z applies z first, then x, then y, all about the object's own axes (right-multiplied).
  const Quat step = glm::angleAxis(glm::radians(RotPowerY), Vec3(0, 1, 0)) *
                    glm::angleAxis(glm::radians(RotPowerX), Vec3(1, 0, 0)) *
                    glm::angleAxis(glm::radians(RotPowerZ), Vec3(0, 0, 1));
  object().setLocalRotation(glm::normalize(object().localRotation() * step));
}

void Rotation::describe(Describe<Rotation>& d) {
  d.field("RotPowerX", &Rotation::RotPowerX)
      .field("RotPowerY", &Rotation::RotPowerY)
      .field("RotPowerZ", &Rotation::RotPowerZ);
}

BF_COMPONENT(Rotation)

}  // namespace bf
