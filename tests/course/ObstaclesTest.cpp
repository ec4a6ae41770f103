// SPDX-License-Identifier: GPL-3.0-or-later
// Obstacles: the slow and speed-boost areas changing and restoring the top speed, spikes against shields, the
// tag test, and the registry of obstacles.
#include <gmock/gmock.h>

#include <algorithm>

#include "ItemsFixture.h"
#include "attributes/PlayerStats.h"
#include "course/ObstacleManager.h"
#include "course/SlowArea_Obs.h"
#include "course/Spikes_Obs.h"
#include "platform/physics/Body.h"
#include "platform/physics/SphereCollider.h"
#include "player/Player.h"

namespace bf::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class Obstacles : public ItemsFixture {};

TEST_F(Obstacles, ASlowAreaOfStrengthTwoHalvesTheTopSpeedUntilTheShapeLeaves) {
  player().MaxSpeed = 20;
  moveOnto("Items/Slow");
  EXPECT_FLOAT_EQ(player().MaxSpeed, 10);
  EXPECT_TRUE(slotOn(2));
  EXPECT_THAT(effects(), ElementsAre(effect(4)));
  // Once, although the pick-up zone and the checkpoint collider (children of the player) are inside too.
  EXPECT_THAT(infoLines(), ElementsAre("Player has been effected by Slow Obstacle"));
  EXPECT_EQ(obj("Items/Slow").getComponent<SlowArea_Obs>()->Player.get(), &player().object());

  moveAway();
  EXPECT_FLOAT_EQ(player().MaxSpeed, 20);
  EXPECT_FALSE(slotOn(2));
  EXPECT_THAT(effects(), IsEmpty());
}

TEST_F(Obstacles, ASpeedBoostAreaPushesTheShapeDownAndRaisesTheTopSpeedWhileInside) {
  player().MaxSpeed = 20;
  moveOnto("Items/Rush");  // strength 5
  EXPECT_FLOAT_EQ(player().MaxSpeed, 35);
  EXPECT_NEAR(body().velocity().y, -15, 1e-3);  // an impulse of 15 on a body of mass 1
  EXPECT_TRUE(slotOn(1));
  EXPECT_THAT(effects(), ElementsAre(effect(5)));
  EXPECT_THAT(infoLines(), ElementsAre("Player has been effected by Rush Obstacle"));

  moveAway();
  EXPECT_FLOAT_EQ(player().MaxSpeed, 20);
  EXPECT_FALSE(slotOn(1));
}

TEST_F(Obstacles, LeavingAnAreaRestoresTheSpeedSavedOnEntrySoARaiseEarnedInsideIsLost) {
  player().MaxSpeed = 20;
  moveOnto("Items/Slow");
  player().MaxSpeed += 2;  // a checkpoint passed inside the area
  moveAway();
  EXPECT_FLOAT_EQ(player().MaxSpeed, 20);
}

// Two overlapping areas, both entered (slow first, then the boost on top of it) and left in either order: the
// area left last restores what it saw on entry.
struct OverlapCase {
  const char* leftFirst;
  float expected;
};

class OverlappingAreas : public Obstacles, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlappingAreas, TheAreaLeftLastRestoresWhatItSawOnEntry) {
  obj("Items/Rush").setPosition(obj("Items/Slow").position() + Vec3(0, -2.5f, 0));
  player().MaxSpeed = 20;
  moveTo(obj("Items/Slow").position() + Vec3(0, 0.5f, 0));   // in the slow area only: 10
  moveTo(obj("Items/Slow").position() + Vec3(0, -0.8f, 0));  // in both: 10 + 15
  body().setVelocity({0, 0, 0});
  ASSERT_FLOAT_EQ(player().MaxSpeed, 25);
  if (std::string(GetParam().leftFirst) == "Slow") {
    moveTo(obj("Items/Rush").position());  // out of the slow area: back to 20
    moveAway();                            // out of the boost: back to what it saw, 10
  } else {
    moveTo(obj("Items/Slow").position() + Vec3(0, 0.5f, 0));  // out of the boost: 10
    moveAway();                                               // out of the slow area: 20
  }
  EXPECT_FLOAT_EQ(player().MaxSpeed, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Orders, OverlappingAreas,
                         ::testing::Values(OverlapCase{"Slow", 10}, OverlapCase{"Rush", 20}),
                         [](const auto& p) { return std::string(p.param.leftFirst) + "LeftFirst"; });

TEST_F(Obstacles, ASlowAreaOfStrengthBelowOneIsReportedAndDividesByOne) {
  engine->log().take();
  Object* area = engine->spawn("SlowArea", {0, -90, 0});
  ASSERT_NE(area, nullptr);
  auto* slow = area->getComponent<SlowArea_Obs>();
  slow->Strength = 0;
  slow->onCreate();
  EXPECT_TRUE(logged("[course] slow area \"SlowArea\" has Strength 0; it needs 1 or more and divides by 1"));
  player().MaxSpeed = 20;
  moveTo(area->position());
  EXPECT_FLOAT_EQ(player().MaxSpeed, 20);
}

// Spikes of strength 2 against the shields held, in a live state or already dead.
struct SpikesCase {
  int shields;
  bool alreadyDead;
  int shieldsAfter;
  bool absorbed;
};

class SpikesAgainstShields : public Obstacles, public ::testing::WithParamInterface<SpikesCase> {};

TEST_P(SpikesAgainstShields, SpendShieldsAndThrowTheShapeBackOrKill) {
  const SpikesCase c = GetParam();
  player().EnterNewState(kFalling);
  if (c.alreadyDead) player().EnterNewState(kDead);
  player().hasInvulnerablePU = true;  // no help against spikes
  stats().Shields = c.shields;
  player().SetAnimations();
  const std::string stateBefore = player().curState;
  body().setVelocity({2, -12, 0});
  moveOnto("Items/Spikes");

  EXPECT_EQ(stats().Shields, c.shieldsAfter);
  EXPECT_THAT(infoLines(), Contains("Player has been effected by Spikes Obstacle"));
  if (c.absorbed) {
    EXPECT_EQ(player().curState, stateBefore);
    EXPECT_NEAR(body().velocity().x, 0, 1e-3);
    EXPECT_NEAR(body().velocity().y, 10, 1e-3);
    EXPECT_THAT(effects(), ElementsAre(effect(14)));
    EXPECT_TRUE(gone("Items/Spikes"));
    EXPECT_EQ(slotOn(0), c.shieldsAfter >= 1);
  } else {
    EXPECT_EQ(player().curState, "PlayerDead_State");
    if (c.alreadyDead) {
      EXPECT_EQ(player().lastState, "PlayerFalling_State");  // not entered again
    }
    EXPECT_THAT(effects(), Not(Contains(effect(14)))) << "only the death's own sound";
    EXPECT_FALSE(gone("Items/Spikes"));
  }
}

INSTANTIATE_TEST_SUITE_P(Shields, SpikesAgainstShields,
                         ::testing::Values(SpikesCase{3, false, 1, true}, SpikesCase{2, false, 0, true},
                                           SpikesCase{1, false, 0, false}, SpikesCase{0, false, 0, false},
                                           SpikesCase{1, true, 0, false}),
                         [](const auto& p) {
                           return std::to_string(p.param.shields) + "Shields" +
                                  (p.param.alreadyDead ? "AlreadyDead" : "");
                         });

TEST_F(Obstacles, AnythingButThePlayerGoesThroughUntouchedAndUnlogged) {
  Object& crate = engine->createObject("Crate");
  crate.addComponent<Body>().useGravity = false;
  crate.addComponent<SphereCollider>().radius = 0.5f;
  crate.setPosition(obj("Items/Slow").position());
  player().MaxSpeed = 20;
  step();
  crate.setPosition(obj("Items/Spikes").position());
  step();
  crate.setPosition({8, 0, 0});
  step();
  EXPECT_FLOAT_EQ(player().MaxSpeed, 20);
  EXPECT_FALSE(gone("Items/Spikes"));
  EXPECT_THAT(infoLines(), IsEmpty());
  EXPECT_THAT(effects(), IsEmpty());
}

TEST_F(Obstacles, TheRegistryListsTheActiveObstaclesAndTakesOutOneEntryAtATime) {
  ObstacleManager& m = *engine->findFirst<ObstacleManager>();
  ASSERT_EQ(m.AllObstacles.size(), 3u);
  EXPECT_EQ(m.AllObstacles[0].get(), &obj("Items/Slow"));
  m.FindAll();  // appends again: each is listed twice
  ASSERT_EQ(m.AllObstacles.size(), 6u);
  m.Remove(obj("Items/Rush"));
  EXPECT_EQ(m.AllObstacles.size(), 5u);
  EXPECT_EQ(std::count(m.AllObstacles.begin(), m.AllObstacles.end(), Ref<Object>(&obj("Items/Rush"))), 1);
  m.Remove(obj("Player"));  // not listed: nothing happens
  EXPECT_EQ(m.AllObstacles.size(), 5u);
  m.Add(obj("Player"));
  EXPECT_EQ(m.AllObstacles.back().get(), &obj("Player"));
}

}  // namespace
}  // namespace bf::test
