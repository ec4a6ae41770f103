// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A moving environment piece: every frame it moves `speed` units per second of game time along its own up
// axis (a piece rotated 90 degrees slides sideways), and 0.5 s after it first touches an object tagged
// "Border" it is removed. The touch is a contact between solids, so the piece carries a dynamic body (no
// gravity, heavy, rotation frozen) and the borders are plain walls.
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace bf {

class EnviromentMovement : public Component {
 public:
  static constexpr float kRemoveDelay = 0.5f;

  float speed = 0.5f;  // units per second

  void moveEnviroment();
  void deleteEnviroment();

  void onFrame() override;
  void onContact(const Contact& contact) override;
  static void describe(Describe<EnviromentMovement>& d);

 private:
  bool leaving_ = false;  // its removal is already due
};

}  // namespace bf
