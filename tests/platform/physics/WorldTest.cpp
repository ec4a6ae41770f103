// SPDX-License-Identifier: GPL-3.0-or-later
// The world as a whole: a golden run, scene files, the scenario driver's fields, ray casts and debug lines.
#include <cmath>
#include <cstdio>

#include "PhysicsFixture.h"
#include "platform/app/Scenario.h"

namespace bf::test {
namespace {

class WorldTest : public PhysicsFixture {
 protected:
  // Positions and velocities of every body in the scene, rounded to 1e-4 so that only real changes show.
  uint64_t hashBodies() {
    uint64_t h = 1469598103934665603ull;
    // Feeds one number into the hash byte by byte, lowest byte first. 0.25 becomes 2500, which is
    // 0x09c4, so c4 goes in first, then 09, then six zero bytes.
    auto mix = [&](float v) {
      long long q = std::llround(double(v) * 1e4);
      for (int i = 0; i < 8; ++i) {
        h ^= uint64_t(q >> (8 * i)) & 0xff;
        h *= 1099511628211ull;
      }
    };
    // The mix depends on order, so the same bodies found in a different sequence give a different
    // hash even when no state has changed.
    for (Body* b : engine->findAll<Body>()) {
      Vec3 p = b->object().position(), v = b->velocity();
      for (float f : {p.x, p.y, p.z, v.x, v.y, v.z}) mix(f);
    }
    return h;
  }
  uint64_t runCanned() {
    loadFixture("physics/drop-and-bounce.json");
    step(150);
    return hashBodies();
  }
};

// The canned drop-and-bounce scene, 150 steps in: any change to the simulation's determinism shows here. When
// a change to physics is meant, check the scene by eye (bounces, rests) and take the new value.
TEST_F(WorldTest, GoldenDropAndBounce) {
  uint64_t h = runCanned();
  char text[32];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  EXPECT_STREQ(text, "4a9d73847d2f5b7b");
}

TEST_F(WorldTest, TheSameRunTwiceGivesTheSameState) {
  uint64_t first = runCanned();
  // The second run needs a new engine, because bodies and the step count of the first would carry
  // over. The fixture's helpers reach everything through this pointer and so follow the swap.
  engine = std::make_unique<Engine>(EngineConfig{BITFALL_ASSETS_DIR, dataDir.str()});
  EXPECT_EQ(runCanned(), first);
}

TEST_F(WorldTest, SceneFileBuildsBodiesAndCompounds) {
  loadFixture("physics/drop-and-bounce.json");
  EXPECT_EQ(world().bodyCount(), 5u);
  EXPECT_EQ(world().colliderCount(), 11u);
  step();
  Object& a = obj("Dumbbell/A");
  // A collider on a child belongs to the body of its parent, while the floor, having no body,
  // reports null.
  EXPECT_EQ(a.getComponent<SphereCollider>()->attachedBody(), obj("Dumbbell").getComponent<Body>());
  EXPECT_EQ(obj("Floor").getComponent<BoxCollider>()->attachedBody(), nullptr);
  EXPECT_FLOAT_EQ(obj("Player").getComponent<Body>()->velocity().x, -6);
}

TEST_F(WorldTest, ScenarioDriverReadsAndSetsBodyFields) {
  loadFixture("physics/drop-and-bounce.json");
  ScenarioDriver driver(*engine);
  // A fatal assertion cannot be used in a lambda that returns a value, so a driver error is
  // recorded here and the run goes on.
  auto run = [&](json s) {
    json r = driver.step(s);
    EXPECT_FALSE(r.contains("error")) << r.dump();
    return r;
  };
  // Gravity goes off first, otherwise the upward speed of 2 checked after 30 frames would have
  // decayed.
  run({{"set", "#Player"}, {"field", "Body.useGravity"}, {"value", false}});
  run({{"set", "#Player"}, {"field", "Body.velocity"}, {"value", {1, 2, 3}}});
  json v = run({{"get", "#Player"}, {"field", "Body.velocity"}})["value"];
  EXPECT_EQ(v, json({1, 2, 0}));  // the player is locked to its plane
  run({{"frames", 30}});
  v = run({{"get", "#Player"}, {"field", "Body.velocity"}})["value"];
  EXPECT_NEAR(v[1].get<float>(), 2, 1e-4f);
  run({{"set", "Crate"}, {"field", "Body.isKinematic"}, {"value", true}});
  json before = run({{"get", "Crate"}, {"field", "position"}})["value"];
  run({{"frames", 30}});
  // A kinematic body must not drift at all, so the two positions are compared exactly.
  EXPECT_EQ(run({{"get", "Crate"}, {"field", "position"}})["value"], before);
  EXPECT_EQ(run({{"get", "Crate"}, {"field", "Body.isKinematic"}})["value"], true);
}

TEST_F(WorldTest, RaycastFindsTheNearestSolidAndTriggersOnlyWhenAsked) {
  box("Near", {0, 0, 5}, {2, 2, 1}, false);
  Object& far = box("Far", {0, 0, 10}, {2, 2, 1}, false);
  Object& veil = box("Veil", {0, 0, 2}, {2, 2, 0.5f}, false);
  veil.getComponent<BoxCollider>()->isTrigger = true;
  Object& cart = engine->createObject("Cart");
  cart.setPosition({5, 0, 0});
  cart.addComponent<Body>().useGravity = false;
  Object& wheel = engine->createObject("Wheel");
  wheel.setParent(&cart, false);
  wheel.setLocalPosition({0, 1, 0});
  wheel.addComponent<SphereCollider>();
  Object& hub = engine->createObject("Hub");
  hub.setParent(&cart, false);
  hub.addComponent<SphereCollider>().radius = 0.2f;
  (void)far;
  activate();

  // The direction has length 2, yet the distance is in world units: the box centred at 5 and 1
  // deep has its face at 4.5, not 2.25.
  auto hit = world().raycast({0, 0, 0}, {0, 0, 2}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Near");
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
  hit = world().raycast({0, 0, 0}, {0, 0, 1}, 100, true);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Veil");
  // The solid face at 4.5 lies beyond the limit of 3, and the nearer trigger does not count unless
  // asked for.
  EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, 3));
  EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 0}, 100));
  hit = world().raycast({5, 5, 0}, {0, -1, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &wheel);  // the child collider of the body, not the body
}

TEST_F(WorldTest, DebugDrawOutlinesEveryCollider) {
  box("Crate", {0, 0, 0}, {1, 1, 1}, false);
  Object& s = sphere("Ball", {3, 0, 0}, 0.5f, true);
  s.getComponent<Body>()->useGravity = false;
  Object& pill = engine->createObject("Pill");
  pill.addComponent<CapsuleCollider>().isTrigger = true;
  activate();
  step();
  Gizmos g;
  world().debugDraw(g);
  ASSERT_GE(g.lines().size(), 12u + 72u + 2 * 72u + 4u);
  bool nearBall = false;
  for (const auto& l : g.lines())
    nearBall = nearBall || std::abs(glm::length(l.a - Vec3(3, 0, 0)) - 0.5f) < 1e-3f;
  EXPECT_TRUE(nearBall);
}

TEST_F(WorldTest, SizesBelowZeroAreRaisedWithAWarning) {
  Object& o = sphere("Dot", {0, 0, 0}, -1, false);
  (void)o;
  activate();
  step();
  EXPECT_TRUE(logged("[physics] SphereCollider on \"Dot\": radius must be above 0"));
  // The faulty collider stays in the world with its raised radius instead of being dropped.
  EXPECT_EQ(world().colliderCount(), 1u);
}

}  // namespace
}  // namespace bf::test
