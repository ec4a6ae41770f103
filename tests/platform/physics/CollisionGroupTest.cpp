// SPDX-License-Identifier: GPL-3.0-or-later
// Collision groups: bodies sharing a group other than 0 pass through each other, meet everything else as
// before, and a group changed at run time counts from the next step on, for pairs already made as for new
// ones.
#include "PhysicsFixture.h"

namespace bf::test {
namespace {

class CollisionGroupTest : public PhysicsFixture {
 protected:
  // A floor, a unit box resting on it and a second unit box just above the first, shifted by `shift` along x
  // (little enough to stay up if it lands on the first).
  void stack(int lowerGroup, int upperGroup, float shift = 0) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 4}, false);
    lower = &box("Lower", {0, 0.5f, 0}, Vec3(1), true);
    upper = &box("Upper", {shift, 1.6f, 0}, Vec3(1), true);
    for (Object* o : {lower, upper}) o->getComponent<Body>()->freezeRotation = true;
    lower->getComponent<Body>()->collisionGroup = lowerGroup;
    upper->getComponent<Body>()->collisionGroup = upperGroup;
    record(*lower);
    record(*upper);
    activate();
  }
  Object* lower = nullptr;
  Object* upper = nullptr;
};

// Which pairs of groups keep two bodies apart: only the same group, and never group 0.
struct GroupCase {
  int lower, upper;
  bool stacks;  // the upper box lands on the lower one
  friend std::ostream& operator<<(std::ostream& os, const GroupCase& c) {
    return os << "groups " << c.lower << " and " << c.upper;
  }
};

class GroupPairTest : public CollisionGroupTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupPairTest, OnlyBodiesSharingAGroupPassThroughEachOtherAndBothStillStandOnTheFloor) {
  const GroupCase& c = GetParam();
  stack(c.lower, c.upper);
  stepFor(1.5f);
  EXPECT_NEAR(lower->position().y, 0.5f, 0.05f);
  EXPECT_EQ(count("Lower contact Floor"), 1u);
  if (c.stacks) {
    EXPECT_NEAR(upper->position().y, 1.5f, 0.05f);
    EXPECT_EQ(count("Upper contact Lower"), 1u);
    EXPECT_EQ(count("Lower contact Upper"), 1u);
    EXPECT_EQ(count("Upper contact Floor"), 0u);
  } else {
    EXPECT_NEAR(upper->position().y, 0.5f, 0.05f);
    EXPECT_EQ(count("Upper contact Lower"), 0u);
    EXPECT_EQ(count("Lower contact Upper"), 0u);
    EXPECT_EQ(count("Upper contact Floor"), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupPairTest,
                         ::testing::Values(GroupCase{0, 0, true}, GroupCase{1, 1, false},
                                           GroupCase{1, 2, true}, GroupCase{0, 1, true},
                                           GroupCase{1, 0, true}));

// A resting touch is a pair Bullet already holds: joining the other box's group must drop it at once (the box
// falls through), and leaving the group again must bring the pair back although neither box has moved since.
TEST_F(CollisionGroupTest, GroupChangedAtRunTimeDropsAndRestoresPairs) {
  stack(1, 2, 0.3f);
  stepFor(1.0f);
  ASSERT_NEAR(upper->position().y, 1.5f, 0.05f);
  Body& b = *upper->getComponent<Body>();

  b.collisionGroup = 1;
  stepFor(1.0f);
  EXPECT_NEAR(upper->position().y, 0.5f, 0.05f);
  EXPECT_EQ(count("Upper contact Floor"), 1u);
  stepFor(3.0f);  // long enough for both boxes to fall asleep where they overlap
  events();

  b.collisionGroup = 2;
  stepFor(1.0f);
  EXPECT_EQ(count("Upper contact Lower"), 1u);
  EXPECT_GT(std::abs(upper->position().x - lower->position().x), 0.9f) << "still overlapping";
}

// The same holds for a trigger carried by a body: it hears nothing of its own group, and hears enter and
// leave as its body leaves the group and joins it again.
TEST_F(CollisionGroupTest, TriggerOfABodyIgnoresItsGroupUntilTheGroupChanges) {
  Object& sensor = box("Sensor", {0, 0, 0}, Vec3(2), true);
  sensor.getComponent<BoxCollider>()->isTrigger = true;
  Body& sensorBody = *sensor.getComponent<Body>();
  sensorBody.useGravity = false;
  sensorBody.collisionGroup = 7;
  Object& piece = sphere("Piece", {0, 0, 0}, 0.25f, true);
  piece.getComponent<Body>()->useGravity = false;
  piece.getComponent<Body>()->collisionGroup = 7;
  record(sensor);
  activate();
  stepFor(0.5f);
  EXPECT_EQ(count("Sensor"), 0u);

  sensorBody.collisionGroup = 0;
  step(3);
  EXPECT_EQ(events(), (std::vector<std::string>{std::to_string(steps() - 2) + " Sensor enter Piece",
                                                std::to_string(steps() - 1) + " Sensor stay Piece",
                                                std::to_string(steps()) + " Sensor stay Piece"}));
  sensorBody.collisionGroup = 7;
  step(3);
  EXPECT_EQ(events(), (std::vector<std::string>{std::to_string(steps() - 2) + " Sensor leave Piece"}));
}

}  // namespace
}  // namespace bf::test
