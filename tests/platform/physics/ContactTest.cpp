// SPDX-License-Identifier: GPL-3.0-or-later
// Contacts between solid colliders: when they begin, what they carry, who hears them, and nothing tunnelling.
#include <stdexcept>

#include "PhysicsFixture.h"

namespace bf::test {
namespace {

class ContactTest : public PhysicsFixture {};

TEST_F(ContactTest, EachTouchIsOneContactAndRestingIsOne) {
  box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
  Object& bouncer = sphere("Bouncer", {0, 1.5f, 0}, 0.5f, true);
  bouncer.getComponent<SphereCollider>()->bounciness = 1;
  Object& rester = sphere("Rester", {5, 1.5f, 0}, 0.5f, true);
  record(bouncer);
  record(rester);
  activate();
  // A drop of 1 takes 0.45 s each way, so three seconds hold three touches and more.
  stepFor(3.0f);
  EXPECT_GE(count("Bouncer contact Floor"), 3u);
  EXPECT_EQ(count("Rester contact Floor"), 1u);
}

TEST_F(ContactTest, ContactCarriesBothSidesPointNormalAndApproachSpeed) {
  Object& floor = box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
  Object& ball = sphere("Ball", {0, 2, 0}, 0.5f, true);
  Body& b = *ball.getComponent<Body>();
  b.useGravity = false;
  b.setVelocity({0, -5, 0});
  record(ball);
  record(floor);
  activate();
  stepFor(1.0f);
  ASSERT_EQ(PhysicsRecorder::contacts().size(), 2u);
  const Contact* onBall = nullptr;
  const Contact* onFloor = nullptr;
  for (const Contact& c : PhysicsRecorder::contacts()) (c.otherObject == &floor ? onBall : onFloor) = &c;
  ASSERT_TRUE(onBall && onFloor);
  EXPECT_EQ(onBall->collider, ball.getComponent<SphereCollider>());
  EXPECT_EQ(onBall->other, floor.getComponent<BoxCollider>());
  EXPECT_EQ(onBall->otherBodyObject, &floor);
  EXPECT_EQ(onFloor->otherObject, &ball);
  EXPECT_NEAR(onBall->normal.y, 1, 1e-3f);  // from the floor towards the ball
  EXPECT_NEAR(onFloor->normal.y, -1, 1e-3f);
  EXPECT_NEAR(onBall->point.y, 0, 0.05f);
  EXPECT_NEAR(onBall->relativeVelocity.y, -5, 0.01f);
  EXPECT_NEAR(onFloor->relativeVelocity.y, 5, 0.01f);
}

// A small, fast sphere never passes through a thin static box, whatever the wall's distance within a step and
// whatever the step.
struct TunnelCase {
  float step;
  float start;  // distance from the sphere's centre to the wall's face
  friend std::ostream& operator<<(std::ostream& os, const TunnelCase& c) {
    return os << "step " << c.step << ", start " << c.start;
  }
};

class TunnelTest : public PhysicsFixture, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(TunnelTest, FastSmallSphereStopsAtAThinWall) {
  engine->time().setFixedStep(GetParam().step);
  box("Wall", {0, -0.05f, 0}, {10, 0.1f, 10}, false);
  Object& ball = sphere("Ball", {0, GetParam().start + 0.25f, 0}, 0.25f, true);
  Body& b = *ball.getComponent<Body>();
  b.useGravity = false;
  b.setVelocity({0, -60, 0});
  record(ball);
  activate();
  stepFor(0.5f);
  EXPECT_GT(ball.position().y, 0.0f);
  EXPECT_EQ(count("Ball contact Wall"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Offsets, TunnelTest,
                         ::testing::Values(TunnelCase{0.02f, 3.0f}, TunnelCase{0.02f, 3.33f},
                                           TunnelCase{0.02f, 3.61f}, TunnelCase{0.02f, 3.97f},
                                           TunnelCase{0.01f, 3.05f}, TunnelCase{0.01f, 3.3f}));

// The same holds for a thin wall that game code moves into the sphere's way after the world has seen it
// elsewhere, whether the wall is static or a kinematic body.
class MovedWallTest : public PhysicsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(MovedWallTest, FastSmallSphereStopsAtAThinWallMovedIntoItsWay) {
  Object& wall = box("Wall", {50, 0, 0}, {10, 0.1f, 10}, GetParam());
  if (GetParam()) wall.getComponent<Body>()->isKinematic = true;
  // Steps of 1.2 from here jump from 0.6 above the wall's face to 0.6 below it.
  Object& ball = sphere("Ball", {20, 3.0f, 0}, 0.25f, true);
  Body& b = *ball.getComponent<Body>();
  b.useGravity = false;
  record(ball);
  activate();
  step();
  wall.setPosition({20, -0.05f, 0});
  b.setVelocity({0, -60, 0});
  stepFor(0.5f);
  EXPECT_GT(ball.position().y, 0.0f);
  EXPECT_EQ(count("Ball contact Wall"), 1u);
}

INSTANTIATE_TEST_SUITE_P(StaticOrKinematic, MovedWallTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? "Kinematic" : "Static";
                         });

TEST_F(ContactTest, DisabledColliderPassesThroughAndComesBackFresh) {
  box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
  Object& ghost = sphere("Ghost", {0, 0.6f, 0}, 0.5f, true);
  Body& b = *ghost.getComponent<Body>();
  b.useGravity = false;
  b.setVelocity({0, -2, 0});
  record(ghost);
  ghost.getComponent<SphereCollider>()->setEnabled(false);
  activate();
  stepFor(1.0f);
  EXPECT_LT(ghost.position().y, -1.0f);
  EXPECT_EQ(count("contact"), 0u);
  // Back above the floor and solid again: a new touch is a new contact.
  ghost.setPosition({0, 1.5f, 0});
  ghost.getComponent<SphereCollider>()->setEnabled(true);
  stepFor(1.0f);
  EXPECT_GT(ghost.position().y, 0.4f);
  EXPECT_EQ(count("Ghost contact Floor"), 1u);
}

TEST_F(ContactTest, ChildColliderOfABodyReportsItselfToItsObjectAndTheBodys) {
  box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
  Object& cart = engine->createObject("Cart");
  cart.setPosition({0, 2, 0});
  cart.addComponent<Body>().freezeRotation = true;
  Object& left = engine->createObject("Left");
  left.setParent(&cart, false);
  left.setLocalPosition({-1, 0, 0});
  left.addComponent<SphereCollider>().radius = 0.5f;
  Object& right = engine->createObject("Right");
  right.setParent(&cart, false);
  right.setLocalPosition({1, 1, 0});  // higher: never touches
  right.addComponent<SphereCollider>().radius = 0.5f;
  record(cart);
  record(left);
  record(right);
  activate();
  stepFor(1.5f);
  EXPECT_NEAR(left.position().y, 0.5f, 0.05f);
  EXPECT_NEAR(right.position().y, 1.5f, 0.05f);
  EXPECT_EQ(count("Left contact Floor"), 1u);
  EXPECT_EQ(count("Cart contact Floor"), 1u);
  EXPECT_EQ(count("Right contact"), 0u);
  for (const Contact& c : PhysicsRecorder::contacts())
    EXPECT_EQ(c.collider, left.getComponent<SphereCollider>());
}

// Throws on every contact, to show that the others still hear theirs and the error is logged.
class Throwing : public Component {
 public:
  void onContact(const Contact&) override { throw std::runtime_error("bad contact"); }
  static void describe(Describe<Throwing>&) {}
};
BF_COMPONENT(Throwing)

// Removes the object it touches.
class Remover : public Component {
 public:
  void onContact(const Contact& c) override { engine().remove(*c.otherObject); }
  static void describe(Describe<Remover>&) {}
};
BF_COMPONENT(Remover)

TEST_F(ContactTest, OnlyActiveStartedComponentsHearAndErrorsAreLogged) {
  box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
  Object& ball = sphere("Ball", {0, 0.5f, 0}, 0.5f, true);  // touching from the first step
  ball.addComponent<Throwing>();
  record(ball);
  activate();
  PhysicsRecorder& late = record(ball);  // not yet through its first activation when the contact comes
  PhysicsRecorder& off = record(ball);
  off.setEnabled(false);
  (void)late;
  step(3);
  EXPECT_EQ(count("Ball contact Floor"), 1u);
  EXPECT_TRUE(logged("[core] Throwing.onContact on \"Ball\": bad contact"));
}

TEST_F(ContactTest, ObjectRemovedByAContactHearsNothingMore) {
  Object& floor = box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false);
  floor.addComponent<Remover>();
  Object& ball = sphere("Ball", {0, 0.5f, 0}, 0.5f, true);
  // The ball's collider joined after the floor's, so the floor hears the contact first.
  record(ball);
  Ref<Object> ref(&ball);
  activate();
  step(3);
  EXPECT_FALSE(ref);
  EXPECT_EQ(count("Ball contact"), 0u);
}

}  // namespace
}  // namespace bf::test
