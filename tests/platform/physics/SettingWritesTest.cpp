// SPDX-License-Identifier: GPL-3.0-or-later
// A collider's or body's setting written after it is in the world reaches the simulation whichever way it is
// written: by game code, by the scenario driver's `set`, or through the registry as a scene file or a
// template copy writes it. The world passes over components whose settings and objects stayed as they were,
// so a write that went unheard would leave the old value acting.
#include "PhysicsFixture.h"
#include "platform/app/Scenario.h"

namespace bf::test {
namespace {

enum class Path { GameCode, Driver, Registry };

struct WriteCase {
  const char* name;
  Path path;
};

class SettingWrites : public PhysicsFixture, public ::testing::WithParamInterface<WriteCase> {
 protected:
  // Writes `value` to the component's field as the case's path does.
  template <class C>
  void write(C& component, const std::string& field, const json& value, void (*direct)(C&)) {
    switch (GetParam().path) {
      case Path::GameCode:
        direct(component);
        break;
      case Path::Driver: {
        ScenarioDriver driver(*engine);
        json r = driver.step({{"set", component.object().path()},
                              {"field", component.typeName() + "." + field},
                              {"value", value}});
        ASSERT_FALSE(r.contains("error")) << r.dump();
        break;
      }
      case Path::Registry: {
        const FieldInfo* f = component.typeInfo().field(field);
        ASSERT_NE(f, nullptr);
        LoadContext ctx;
        ctx.engine = engine.get();
        ASSERT_TRUE(f->set(component, value, ctx).ok());
        break;
      }
    }
  }
};

TEST_P(SettingWrites, AFloorMadeATriggerLetsTheBallThrough) {
  Object& floor = box("Floor", {0, 0, 0}, {10, 1, 10}, false);
  Object& ball = sphere("Ball", {0, 2, 0}, 0.5f, true);
  activate();
  stepFor(2);
  ASSERT_NEAR(ball.position().y, 1, 0.05f);  // resting on the floor
  write<BoxCollider>(*floor.getComponent<BoxCollider>(), "isTrigger", true,
                     [](BoxCollider& c) { c.isTrigger = true; });
  stepFor(1);
  EXPECT_LT(ball.position().y, -1);
}

TEST_P(SettingWrites, AFloorGrownUnderTheBallLiftsIt) {
  Object& floor = box("Floor", {0, 0, 0}, {10, 1, 10}, false);
  Object& ball = sphere("Ball", {0, 2, 0}, 0.5f, true);
  activate();
  stepFor(2);
  write<BoxCollider>(*floor.getComponent<BoxCollider>(), "size", json::array({10, 3, 10}),
                     [](BoxCollider& c) { c.size = Vec3(10, 3, 10); });
  stepFor(1);
  EXPECT_NEAR(ball.position().y, 2, 0.05f);
}

TEST_P(SettingWrites, ABallWhoseGravityIsSwitchedOffKeepsItsSpeed) {
  Object& ball = sphere("Ball", {0, 50, 0}, 0.5f, true);
  activate();
  stepFor(0.5f);
  Body& body = *ball.getComponent<Body>();
  write<Body>(body, "useGravity", false, [](Body& b) { b.useGravity = false; });
  step();
  float speed = body.velocity().y;
  ASSERT_LT(speed, -1);
  stepFor(0.5f);
  EXPECT_FLOAT_EQ(body.velocity().y, speed);
}

INSTANTIATE_TEST_SUITE_P(Paths, SettingWrites,
                         ::testing::Values(WriteCase{"GameCode", Path::GameCode},
                                           WriteCase{"Driver", Path::Driver},
                                           WriteCase{"Registry", Path::Registry}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace bf::test
