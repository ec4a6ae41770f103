// SPDX-License-Identifier: GPL-3.0-or-later
// Bodies: gravity, bounciness, kinematic spells, forces and impulses, teleports, the x–y lock, sleeping.
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"

namespace bf::test {
namespace {

class BodyTest : public PhysicsFixture {};

// Free fall from rest: the touch is found within one step of sqrt(2h/g), at the normal step and at the
// slow-motion steps. A contact is reported at the end of the step whose collision pass found it, one step
// after the positions that touch; and Bullet finds a touch up to its contact margin (0.01 for this ball)
// early, which at the smallest step is worth about one more step.
class FreeFallTest : public PhysicsFixture, public ::testing::WithParamInterface<float> {};

TEST_P(FreeFallTest, TimeToTheFloorMatchesTheFormulaWithinOneStep) {
  engine->time().setFixedStep(GetParam());
  const float drop = 5.0f;  // from the sphere's bottom to the floor's top
  box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
  Object& ball = sphere("Ball", {0, drop + 0.5f, 0}, 0.5f, true);
  record(ball);
  activate();
  float expected = std::sqrt(2 * drop / 9.81f);
  int limit = int(2 * expected / dt());
  int n = 0;
  while (count("contact") == 0 && n < limit) {
    step();
    ++n;
  }
  ASSERT_GT(count("contact"), 0u) << "never touched the floor";
  const float margin = 0.01f / (9.81f * expected);
  EXPECT_NEAR(float(n - 1) * dt(), expected, dt() * 1.0001f + margin);
}

INSTANTIATE_TEST_SUITE_P(Steps, FreeFallTest, ::testing::Values(0.02f, 0.01f, 0.001f));

// Bounciness of a contact is the average of the two colliders'; the player meets a wall sideways (no
// gravity).
struct BounceCase {
  float player, wall;
  float speed;  // into the wall; 60 is fast enough for the body's continuous collision to catch it
  float keptShare;
  friend std::ostream& operator<<(std::ostream& os, const BounceCase& c) {
    return os << "player " << c.player << ", wall " << c.wall << ", speed " << c.speed;
  }
};

class BounceTest : public PhysicsFixture, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BounceTest, ReboundKeepsTheAverageBounciness) {
  const BounceCase& c = GetParam();
  Object& wall = box("Wall", {5, 0, 0}, {1, 10, 10}, false);
  wall.getComponent<BoxCollider>()->bounciness = c.wall;
  Object& player = sphere("Player", {0, 0, 0}, 0.5f, true);
  player.getComponent<SphereCollider>()->bounciness = c.player;
  Body& body = *player.getComponent<Body>();
  body.useGravity = false;
  body.lockToPlane = true;
  body.setVelocity({c.speed, 0, 0});
  activate();
  stepFor(1.0f);
  EXPECT_LT(player.position().x, 4.5f) << "went into the wall";
  EXPECT_NEAR(body.velocity().x, -c.speed * c.keptShare, 0.05f * c.speed);
}

INSTANTIATE_TEST_SUITE_P(Cases, BounceTest,
                         ::testing::Values(BounceCase{1, 1, 10, 1}, BounceCase{0, 0, 10, 0},
                                           BounceCase{1, 0, 10, 0.5f}, BounceCase{0, 1, 10, 0.5f},
                                           BounceCase{1, 1, 60, 1}));

TEST_F(BodyTest, KinematicBodyIgnoresGravityForcesAndImpulses) {
  Object& o = sphere("Block", {0, 10, 0}, 0.5f, true);
  Body& b = *o.getComponent<Body>();
  b.isKinematic = true;
  activate();
  step(10);
  b.addImpulse({0, 50, 0});
  b.addForce({100, 0, 0});
  step(10);
  EXPECT_EQ(o.position(), Vec3(0, 10, 0));
}

TEST_F(BodyTest, VelocityIsKeptThroughAKinematicSpell) {
  Object& o = sphere("Ball", {0, 0, 0}, 0.5f, true);
  Body& b = *o.getComponent<Body>();
  b.useGravity = false;
  b.setVelocity({3, 0, 0});
  activate();
  step();
  b.isKinematic = true;
  step(5);
  Vec3 frozen = o.position();
  step(5);
  EXPECT_EQ(o.position(), frozen);
  EXPECT_FLOAT_EQ(b.velocity().x, 3);
  b.isKinematic = false;
  step(5);
  EXPECT_NEAR(o.position().x, frozen.x + 5 * 3 * dt(), 1e-4f);
}

TEST_F(BodyTest, DynamicBodyBouncesOffAKinematicOne) {
  Object& paddle = box("Paddle", {0, 0, 0}, {4, 0.5f, 4}, true);
  paddle.getComponent<Body>()->isKinematic = true;
  Object& ball = sphere("Ball", {0, 3, 0}, 0.5f, true);
  record(ball);
  activate();
  stepFor(1.5f);
  EXPECT_GT(ball.position().y, 0.5f);
  EXPECT_EQ(count("Ball contact Paddle"), 1u);
  EXPECT_EQ(paddle.position(), Vec3(0));
}

TEST_F(BodyTest, GravityOffKeepsTheVelocityAndOnAgainPullsDown) {
  Object& o = sphere("Ball", {0, 0, 0}, 0.5f, true);
  Body& b = *o.getComponent<Body>();
  b.useGravity = false;
  b.setVelocity({1, 0, 0});
  activate();
  step(50);
  EXPECT_FLOAT_EQ(b.velocity().y, 0);
  EXPECT_NEAR(o.position().x, 1.0f, 1e-4f);
  b.useGravity = true;
  step(50);
  EXPECT_NEAR(b.velocity().y, -9.81f, 0.01f);
}

TEST_F(BodyTest, ImpulseChangesVelocityAtOnceByImpulseOverMass) {
  Object& o = sphere("Ball", {0, 0, 0}, 0.5f, true);
  Body& b = *o.getComponent<Body>();
  b.mass = 2;
  b.useGravity = false;
  activate();
  step();
  b.addImpulse({0, -10, 0});
  EXPECT_FLOAT_EQ(b.velocity().y, -5);
  // Before joining the world (a body made inactive) the impulse still counts.
  o.setActive(false);
  b.addImpulse({4, 0, 0});
  EXPECT_FLOAT_EQ(b.velocity().x, 2);
}

TEST_F(BodyTest, ForceActsOverOneStepOnly) {
  Object& o = sphere("Ball", {0, 0, 0}, 0.5f, true);
  Body& b = *o.getComponent<Body>();
  b.useGravity = false;
  activate();
  b.addForce({10, 0, 0});
  b.addForce({10, 0, 0});
  step();
  EXPECT_NEAR(b.velocity().x, 20 * dt(), 1e-5f);
  step(5);
  EXPECT_NEAR(b.velocity().x, 20 * dt(), 1e-5f);
}

TEST_F(BodyTest, DragSlowsTheBodyExponentially) {
  Object& o = sphere("Ball", {0, 0, 0}, 0.5f, true);
  Body& b = *o.getComponent<Body>();
  b.useGravity = false;
  b.drag = 1;
  b.setVelocity({10, 0, 0});
  activate();
  stepFor(1.0f);
  EXPECT_NEAR(b.velocity().x, 10 * std::exp(-1.0f), 0.05f);
}

TEST_F(BodyTest, PositionSetByGameCodeTeleportsAndKeepsVelocity) {
  Object& o = sphere("Ball", {0, 0, 0}, 0.5f, true);
  Body& b = *o.getComponent<Body>();
  b.useGravity = false;
  b.setVelocity({0, -4, 0});
  activate();
  step(5);
  o.setPosition({10, 20, 0});
  step();
  EXPECT_NEAR(o.position().x, 10, 1e-4f);
  EXPECT_NEAR(o.position().y, 20 - 4 * dt(), 1e-4f);
  EXPECT_FLOAT_EQ(b.velocity().y, -4);
}

TEST_F(BodyTest, LockToPlaneKeepsTheBodyInItsPlane) {
  Object& ball = sphere("Ball", {0, 2, 0}, 0.5f, true);
  Body& b = *ball.getComponent<Body>();
  b.lockToPlane = true;
  // A tilted floor would roll a free ball out along z.
  Object& floor = box("Floor", {0, 0, 0}, {10, 1, 10}, false);
  floor.setRotation(quatFromEulerDegrees({30, 0, 20}));
  activate();
  b.setVelocity({1, 0, 5});
  EXPECT_FLOAT_EQ(b.velocity().z, 0);
  b.addImpulse({0, 0, 3});
  stepFor(1.0f);
  EXPECT_FLOAT_EQ(ball.position().z, 0);
  EXPECT_FLOAT_EQ(b.velocity().z, 0);
}

TEST_F(BodyTest, BadMassIsReplacedWithAWarning) {
  Object& o = sphere("Ball", {0, 0, 0}, 0.5f, true);
  Body& b = *o.getComponent<Body>();
  b.mass = 0;
  b.useGravity = false;
  activate();
  step();
  EXPECT_TRUE(logged("[physics] Body on \"Ball\": mass must be above 0, using 1"));
  b.addImpulse({3, 0, 0});
  EXPECT_FLOAT_EQ(b.velocity().x, 3);
}

// A body at rest sleeps within a fraction of a second, and wakes and falls whichever way its support goes.
struct SupportCase {
  const char* name;
  bool dynamicSupport;  // a body resting on the floor itself, else a static wall
  void (*takeAway)(Object& support);
};

class SupportTest : public PhysicsFixture, public ::testing::WithParamInterface<SupportCase> {
 protected:
  // Whether the debug lines show a body asleep (grey, where awake solids are green).
  bool drawnAsleep() {
    Gizmos g;
    world().debugDraw(g);
    return std::any_of(g.lines().begin(), g.lines().end(), [](const Gizmos::Line& l) {
      return l.color.r == l.color.g && l.color.g == l.color.b;
    });
  }
};

TEST_P(SupportTest, RestingBodySleepsAndFallsWhenItsSupportGoes) {
  const SupportCase& c = GetParam();
  Object* support = nullptr;
  if (c.dynamicSupport) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
    support = &box("Support", {0, 0.5f, 0}, {4, 1, 4}, true);
  } else {
    support = &box("Support", {0, 0.5f, 0}, {4, 1, 4}, false);
  }
  Object& crate = box("Crate", {0, 1.5f, 0}, Vec3(1), true);
  activate();
  stepFor(1.0f);
  ASSERT_TRUE(drawnAsleep()) << "never fell asleep at rest";
  c.takeAway(*support);
  stepFor(1.0f);
  EXPECT_LT(crate.position().y, 0.6f) << "hangs where its support was";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SupportTest,
    ::testing::Values(SupportCase{"StaticMoved", false,
                                  [](Object& s) {
                                    s.setPosition({0, -20, 0});
                                  }},
                      SupportCase{"StaticDisabled", false,
                                  [](Object& s) { s.getComponent<BoxCollider>()->setEnabled(false); }},
                      SupportCase{"StaticMadeATrigger", false,
                                  [](Object& s) { s.getComponent<BoxCollider>()->isTrigger = true; }},
                      SupportCase{"BodyTeleported", true,
                                  [](Object& s) {
                                    s.setPosition({30, 0.5f, 0});
                                  }}),
    [](const ::testing::TestParamInfo<SupportCase>& i) { return i.param.name; });

// A body asleep on another that game code teleports away wakes in the step that follows and moves in it: its
// object follows at once, even though the world came to it, in its pass over the bodies, before the one that
// woke it.
TEST_F(BodyTest, BodyWokenByALaterOneInTheSameStepMovesInThatStep) {
  Object& crate = box("Crate", {0, 1.5f, 0}, Vec3(1), true);  // before its support in the world's order
  box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
  Object& support = box("Support", {0, 0.5f, 0}, {4, 1, 4}, true);
  activate();
  stepFor(1.0f);
  ASSERT_EQ(world().awakeBodyCount(), 0u) << "never fell asleep at rest";
  const float rest = crate.position().y;
  support.setPosition({30, 0.5f, 0});
  step();
  EXPECT_LT(crate.position().y, rest - 1e-3f) << "Bullet moved it, its object stayed";
}

// A plank leaning just past its balance point starts to tip so slowly that it is, for a while, slower than a
// body at rest is allowed to be; it speeds up all the while, so it must fall over rather than sleep standing.
TEST_F(BodyTest, SlowlyTippingPlankFallsOverInsteadOfSleeping) {
  box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
  // 0.2 wide and 2 tall: it balances on its edge at atan(0.1) = 5.7 degrees.
  Object& plank = engine->createObject("Plank");
  plank.setRotation(quatFromEulerDegrees({0, 0, 6.5f}));
  plank.setPosition(plank.rotation() * Vec3(0.1f, 1, 0) - Vec3(0.1f, 0, 0));  // standing on its left edge
  plank.addComponent<BoxCollider>().size = {0.2f, 2, 1};
  plank.addComponent<Body>();
  activate();
  stepFor(4.0f);
  EXPECT_LT(plank.position().y, 0.5f) << "still standing";
}

// A hundred bodies leaving in one frame (a breakable's pieces at its end) take nothing else with them.
TEST_F(BodyTest, BodiesLeavingByTheHundredLeaveTheRestFalling) {
  std::vector<Object*> balls;
  for (int i = 0; i < 200; ++i) balls.push_back(&sphere("Ball", {float(i), 0, 0}, 0.25f, true));
  activate();
  step(5);
  for (size_t i = 0; i < balls.size(); i += 2) engine->remove(*balls[i]);
  Object& late = sphere("Late", {-5, 0, 0}, 0.25f, true);  // joining in the same frame
  engine->frame(0);
  EXPECT_EQ(world().bodyCount(), 101u);
  float before = balls[1]->position().y;
  step(10);
  for (size_t i = 1; i < balls.size(); i += 2) {
    ASSERT_FLOAT_EQ(balls[i]->position().y, balls[1]->position().y) << "ball " << i;
    EXPECT_NEAR(balls[i]->getComponent<Body>()->velocity().y, -9.81f * 15 * dt(), 1e-3f) << "ball " << i;
  }
  EXPECT_LT(balls[1]->position().y, before);
  EXPECT_LT(late.position().y, 0);
}

}  // namespace
}  // namespace bf::test
