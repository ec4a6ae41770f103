// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fixture of course items: tests/fixtures/course/items.json (the play fixture's player, display and
// managers, one obstacle of each kind and the five power-ups, each far from the others), loaded with the
// player hanging in Idle, and helpers to carry the shape into and out of an item's trigger.
#include <string>

#include "../player/PlayFixture.h"
#include "platform/core/Math.h"

namespace bf {
class AnimManager;
class PowerUpManager;
}  // namespace bf

namespace bf::test {

class ItemsFixture : public PlayFixture {
 protected:
  void SetUp() override;

  // Puts the shape at `at` (or on the object at `path`) and runs one physics step, in which its triggers
  // see where it is now.
  void moveTo(Vec3 at);
  void moveOnto(const std::string& path);
  // Back to the start, out of every item.
  void moveAway() { moveTo({0, 0, 0}); }

  bool slotOn(int slot);
  PowerUpManager& powerUps();
  bool gone(const std::string& path) { return engine->resolvePath(path) == nullptr; }
};

}  // namespace bf::test
