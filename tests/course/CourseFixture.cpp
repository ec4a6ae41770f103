#include "CourseFixture.h"

#include "attributes/AnimManager.h"
#include "course/PowerUpManager.h"
#include "player/Player.h"

namespace bf::test {

void CourseFixture::SetUp() {
  engine->log().setConsole(false);
  loadFixture("course/items.json");
  toIdle();
  effects();
  infoLines();
}

void CourseFixture::moveTo(Vec3 at) {
  player().object().setPosition(at);
  step();
}

void CourseFixture::moveOnto(const std::string& path) {
  moveTo(obj(path).position());
}

bool CourseFixture::slotOn(int slot) {
  return player().AnimMan->AnimObjects.at(size_t(slot))->activeSelf();
}

PowerUpManager& CourseFixture::powerUps() {
  return *engine->findFirst<PowerUpManager>(true);
}

}  // namespace bf::test
