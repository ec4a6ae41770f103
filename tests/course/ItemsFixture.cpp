// SPDX-License-Identifier: GPL-3.0-or-later
#include "ItemsFixture.h"

#include "attributes/AnimManager.h"
#include "course/PowerUpManager.h"
#include "player/Player.h"

namespace bf::test {

void ItemsFixture::SetUp() {
  engine->log().setConsole(false);
  loadFixture("course/items.json");
  toIdle();
  effects();
  infoLines();
}

void ItemsFixture::moveTo(Vec3 at) {
  player().object().setPosition(at);
  step();
}

void ItemsFixture::moveOnto(const std::string& path) {
  moveTo(obj(path).position());
}

bool ItemsFixture::slotOn(int slot) {
  return player().AnimMan->AnimObjects.at(size_t(slot))->active();
}

PowerUpManager& ItemsFixture::powerUps() {
  return *engine->findFirst<PowerUpManager>(true);
}

}  // namespace bf::test
