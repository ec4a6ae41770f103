// SPDX-License-Identifier: GPL-3.0-or-later
// Triggers: enter, stay and leave, who is reported, fast crossings, and pairs ended by leaving the world.
#include <cmath>

#include "PhysicsFixture.h"

namespace bf::test {
namespace {

class TriggerTest : public PhysicsFixture {
 protected:
  // A static trigger box `size` wide at x = 0 and a gravity-free ball at x = startX moving along +x.
  Object& zone(Vec3 size = {2, 4, 4}) {
    Object& z = box("Zone", {0, 0, 0}, size, false);
    z.getComponent<BoxCollider>()->isTrigger = true;
    record(z);
    return z;
  }
  Object& mover(float startX, float speed, float radius = 0.25f) {
    Object& m = sphere("Mover", {startX, 0, 0}, radius, true);
    Body& b = *m.getComponent<Body>();
    b.useGravity = false;
    b.setVelocity({speed, 0, 0});
    return m;
  }
  std::vector<std::string> zoneEvents() {
    std::vector<std::string> out;
    for (const auto& e : events())
      if (e.find(" Zone ") != std::string::npos) out.push_back(e.substr(e.find(' ') + 1));
    return out;
  }
};

TEST_F(TriggerTest, EnterThenStayEveryStepThenLeaveOnBothSides) {
  zone();
  Object& m = mover(-2, 5);
  record(m);
  activate();
  stepFor(1.2f);
  std::vector<std::string> seen = events();
  std::vector<std::string> zoneSide, moverSide;
  for (auto& e : seen)
    (e.find(" Zone ") != std::string::npos ? zoneSide : moverSide).push_back(e.substr(e.find(' ') + 1));
  ASSERT_GE(zoneSide.size(), 3u);
  EXPECT_EQ(zoneSide.front(), "Zone enter Mover");
  EXPECT_EQ(zoneSide.back(), "Zone leave Mover");
  // Inside for (2 + 0.5) / 5 = 0.5 s: one stay per step between the enter and the leave.
  size_t stays = size_t(std::count(zoneSide.begin(), zoneSide.end(), std::string("Zone stay Mover")));
  EXPECT_NEAR(double(stays), 0.5 / dt(), 2);
  EXPECT_EQ(stays + 2, zoneSide.size());
  EXPECT_EQ(moverSide.front(), "Mover enter Zone");
  EXPECT_EQ(moverSide.back(), "Mover leave Zone");
  // Stays come once per step: the step numbers between enter and leave are consecutive.
  uint64_t last = 0;
  for (auto& e : seen) {
    if (e.find("Zone stay") == std::string::npos) continue;
    uint64_t n = std::stoull(e);
    if (last) {
      EXPECT_EQ(n, last + 1);
    }
    last = n;
  }
}

TEST_F(TriggerTest, ChildColliderReportsTheChildsObjectAndTheBodyHearsToo) {
  Object& gate = box("Gate", {0, 0, 0}, {1, 4, 4}, false);
  gate.getComponent<BoxCollider>()->isTrigger = true;
  record(gate);
  Object& player = sphere("Player", {-3, 0, 0}, 0.5f, true);
  Body& b = *player.getComponent<Body>();
  b.useGravity = false;
  b.setVelocity({6, 0, 0});
  Object& detector = engine->createObject("CPCollider");
  detector.setParent(&player, false);
  detector.addComponent<SphereCollider>();
  detector.getComponent<SphereCollider>()->isTrigger = true;
  detector.getComponent<SphereCollider>()->radius = 0.3f;
  record(player);
  activate();
  stepFor(1.0f);
  EXPECT_EQ(count("Gate enter CPCollider"), 1u);
  EXPECT_EQ(count("Gate enter Player"), 1u);  // the player's own solid collider
  EXPECT_EQ(count("Player enter Gate"), 2u);  // from its own collider and from its child's
  EXPECT_EQ(count("Gate leave CPCollider"), 1u);
  EXPECT_GT(player.position().x, 1.0f);  // triggers do not stop it
}

// A body fast enough to jump a thin trigger between two steps is still seen crossing it.
TEST_F(TriggerTest, FastBodyCrossingAThinTriggerGetsEnterAndLeaveInOneStep) {
  zone({0.1f, 4, 4});
  mover(-1, 60);
  activate();
  stepFor(0.2f);
  std::vector<std::string> seen = zoneEvents();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "Zone enter Mover");
  EXPECT_EQ(seen[1], "Zone leave Mover");
}

// Thick enough to be inside at a step's end: no doubled enter from the crossing check.
TEST_F(TriggerTest, FastBodyLandingInsideATriggerEntersOnce) {
  zone({3, 4, 4});
  mover(-3, 60);
  activate();
  stepFor(0.2f);
  EXPECT_EQ(count("Zone enter Mover"), 1u);
  EXPECT_EQ(count("Zone leave Mover"), 1u);
}

struct LeaveCase {
  const char* name;
  void (*leave)(Engine&, Object&);
  void (*comeBack)(Object&);  // null: gone for good
};

class LeavingTest : public TriggerTest, public ::testing::WithParamInterface<LeaveCase> {};

// Whatever takes a collider out of the world, the trigger it was in hears one leave at once, then nothing;
// when it comes back, the pair starts again with a new enter.
TEST_P(LeavingTest, TriggerHearsOneLeaveAndAFreshEnterOnReturn) {
  zone();
  Object& m = mover(0, 0);
  activate();
  step(3);
  ASSERT_EQ(count("Zone enter Mover"), 1u);
  events();
  GetParam().leave(*engine, m);
  step(3);
  EXPECT_EQ(zoneEvents(), std::vector<std::string>{"Zone leave Mover"});
  if (!GetParam().comeBack) return;
  GetParam().comeBack(m);
  step(2);
  std::vector<std::string> back = zoneEvents();
  ASSERT_FALSE(back.empty());
  EXPECT_EQ(back.front(), "Zone enter Mover");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingTest,
    ::testing::Values(
        LeaveCase{"Disabled", [](Engine&, Object& o) { o.getComponent<SphereCollider>()->setEnabled(false); },
                  [](Object& o) { o.getComponent<SphereCollider>()->setEnabled(true); }},
        LeaveCase{"Deactivated", [](Engine&, Object& o) { o.setActive(false); },
                  [](Object& o) { o.setActive(true); }},
        LeaveCase{"Removed", [](Engine& e, Object& o) { e.remove(o); }, nullptr},
        LeaveCase{"BodyDeactivatedAbove",
                  [](Engine& e, Object& o) {
                    // The mover hangs under a holder object; deactivating the holder takes it out.
                    Object& holder = e.createObject("Holder");
                    o.setParent(&holder);
                    holder.setActive(false);
                  },
                  [](Object& o) { o.parent()->setActive(true); }}),
    [](const auto& p) { return std::string(p.param.name); });

// Death pieces turned from triggers into solids: the trigger pairs end, and as solids they touch.
TEST_F(TriggerTest, TurningATriggerSolidEndsItsPairsAndStartsContacts) {
  Object& floor = box("Floor", {0, -0.5f, 0}, {10, 1, 10}, false);
  Object& zoneBox = zone({6, 6, 6});
  (void)zoneBox;
  record(floor);
  Object& piece = sphere("Piece", {0, 0.2f, 0}, 0.25f, true);
  piece.getComponent<SphereCollider>()->isTrigger = true;
  piece.getComponent<Body>()->useGravity = false;
  activate();
  step(3);
  EXPECT_EQ(count("Floor enter Piece"), 1u);
  EXPECT_EQ(count("Zone enter Piece"), 1u);
  events();
  piece.getComponent<SphereCollider>()->isTrigger = false;
  piece.getComponent<Body>()->useGravity = true;
  stepFor(1.0f);
  EXPECT_EQ(count("Floor leave Piece"), 1u);
  EXPECT_EQ(count("Zone leave Piece"), 1u);
  EXPECT_EQ(count("Floor contact Piece"), 1u);
  EXPECT_EQ(count("Zone enter Piece"), 1u);       // the zone meets it again, as a solid
  EXPECT_NEAR(piece.position().y, 0.25f, 0.05f);  // pushed out and resting on the floor
}

// Drops a ball the first time something leaves its trigger.
class DropsABallOnLeave : public Component {
 public:
  void onTriggerLeave(Collider&) override {
    if (dropped) return;
    dropped = true;
    Object& ball = engine().createObject("Dropped");
    ball.setPosition({3, 2, 0});
    ball.addComponent<SphereCollider>().radius = 0.25f;
    ball.addComponent<Body>();
  }
  bool dropped = false;
  static void describe(Describe<DropsABallOnLeave>&) {}
};
BF_COMPONENT(DropsABallOnLeave)

// A trigger turned solid ends its pairs as the next step begins, and what hears of it may make a body there
// and then: the step takes it in its stride (the new body has no Bullet body until the next sync),
// and the body falls from the next one.
TEST_F(TriggerTest, ABodyMadeWhenATurnedTriggersPairsEndFallsFromTheNextStep) {
  Object& z = zone({6, 6, 6});
  z.addComponent<DropsABallOnLeave>();
  Object& piece = sphere("Piece", {0, 0.2f, 0}, 0.25f, true);
  piece.getComponent<SphereCollider>()->isTrigger = true;
  piece.getComponent<Body>()->useGravity = false;
  activate();
  step(3);
  ASSERT_EQ(count("Zone enter Piece"), 1u);
  piece.getComponent<SphereCollider>()->isTrigger = false;
  step();
  EXPECT_EQ(count("Zone leave Piece"), 1u);
  Object* ball = engine->findByName("Dropped");
  ASSERT_NE(ball, nullptr);
  step(10);
  EXPECT_LT(ball->position().y, 1.9f);
}

TEST_F(TriggerTest, RemovedObjectHearsNothingOfItsOwnLeaving) {
  Object& z = zone();
  mover(0, 0);
  activate();
  step(2);
  events();
  engine->remove(z);
  step(2);
  EXPECT_EQ(events(), std::vector<std::string>{});
  EXPECT_EQ(count("leave"), 0u);
}

TEST_F(TriggerTest, TriggerMovedByItsTransformFindsWhatItReaches) {
  Object& pickup = sphere("Pickup", {10, 0, 0}, 0.5f, false);
  pickup.getComponent<SphereCollider>()->isTrigger = true;
  record(pickup);
  mover(0, 0);
  activate();
  step(2);
  EXPECT_EQ(count("enter"), 0u);
  pickup.setPosition({0.5f, 0, 0});
  step(2);
  EXPECT_EQ(count("Pickup enter Mover"), 1u);
}

TEST_F(TriggerTest, StaticTriggerIgnoresStaticWallsButMeetsOtherTriggersOnBodies) {
  Object& z = zone();
  box("Wall", {0, 0, 0}, {1, 1, 1}, false);
  Object& zone2 = sphere("Probe", {0, 0, 0}, 0.5f, false);
  zone2.getComponent<SphereCollider>()->isTrigger = true;  // static too: no pair
  Object& carried = mover(0, 0);
  carried.getComponent<SphereCollider>()->isTrigger = true;  // a trigger on a body
  (void)z;
  activate();
  step(3);
  EXPECT_EQ(count("Zone enter Wall"), 0u);
  EXPECT_EQ(count("Zone enter Probe"), 0u);
  EXPECT_EQ(count("Zone enter Mover"), 1u);
}

TEST_F(TriggerTest, RadiusGrownAtRunTimeTakesEffectAtTheNextStep) {
  Object& reach = sphere("Reach", {0, 0, 0}, 0.5f, false);
  SphereCollider& s = *reach.getComponent<SphereCollider>();
  s.isTrigger = true;
  record(reach);
  Object& far = sphere("Far", {3, 0, 0}, 0.25f, true);
  far.getComponent<Body>()->useGravity = false;
  activate();
  step(2);
  EXPECT_EQ(count("Reach enter Far"), 0u);
  s.radius += 3;
  step(2);
  EXPECT_EQ(count("Reach enter Far"), 1u);
}

// A breakable's pieces: bodies whose only collider is a trigger, on the body's object or on a child some way
// off. They touch nothing, and their triggers still follow them step by step.
TEST_F(TriggerTest, ABodyCarryingOnlyATriggerFallsAndItsTriggerFollows) {
  Object& gate = box("Gate", {3, -2, 0}, {2, 0.2f, 4}, false);
  gate.getComponent<BoxCollider>()->isTrigger = true;
  record(gate);
  box("Wall", {0, -3, 0}, {10, 0.2f, 4}, false);  // solid: a body with no solid collider falls through it

  Object& piece = engine->createObject("Piece");
  piece.addComponent<Body>();
  Object& tip = engine->createObject("Tip");
  tip.setParent(&piece, false);
  tip.setLocalPosition({3, 0, 0});
  auto& trigger = tip.addComponent<SphereCollider>();
  trigger.isTrigger = true;
  trigger.radius = 0.1f;
  Object& bare = engine->createObject("Bare");
  bare.setPosition({-3, 0, 0});
  bare.addComponent<Body>();
  activate();

  // From 2 above the gate's middle, the tip's bottom reaches the gate's top after falling 1.8.
  const int expected = int(std::ceil(std::sqrt(2 * 1.8f / 9.81f) / dt()));
  int enteredAt = 0;
  for (int n = 1; n <= 2 * expected && enteredAt == 0; ++n) {
    step();
    if (count("Gate enter Tip")) enteredAt = n;
  }
  EXPECT_NEAR(enteredAt, expected, 2);
  stepFor(1.0f);
  EXPECT_LT(piece.position().y, -3.5f);  // through the wall
  EXPECT_FLOAT_EQ(bare.position().y, piece.position().y);
  EXPECT_EQ(count("Gate leave Tip"), 1u);
  EXPECT_NEAR(tip.position().x, 3, 1e-4f);
}

}  // namespace
}  // namespace bf::test
