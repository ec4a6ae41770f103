// SPDX-License-Identifier: GPL-3.0-or-later
// Power-ups: each kind's gift, sound, log line and removal; the invulnerability clock; the multiplier
// label's colours and numbers; the switch's lists; the pick-up zone; the boost's editor-view line.
#include <gmock/gmock.h>

#include <fmt/core.h>

#include "ItemsFixture.h"
#include "attributes/AnimManager.h"
#include "attributes/PlayerStats.h"
#include "attributes/TimeManager.h"
#include "course/Boost_PU.h"
#include "course/LevelManager.h"
#include "course/PowerUpManager.h"
#include "course/ScoreMultiplier_PU.h"
#include "course/Switch_PU.h"
#include "platform/anim/Animator.h"
#include "platform/core/Gizmos.h"
#include "platform/physics/Body.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "screens/HUD.h"

namespace bf::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PowerUps : public ItemsFixture {
 protected:
  // Carries the shape onto the power-up at `path` and straight back.
  void collect(const std::string& path) {
    moveOnto(path);
    moveAway();
  }
  bool listed(Object& o) {
    for (auto& r : powerUps().AllPowerUps)
      if (r.get() == &o) return true;
    return false;
  }
  std::string label() { return toUtf8(hud().ScoreMultiplier->text); }
  Color labelColour() { return hud().ScoreMultiplier->color; }
  // Another copy of a power-up template beside the fixture's, with this strength, through its first
  // activation (before which no trigger event reaches it).
  Object& copy(const std::string& templ, Vec3 at, int strength) {
    Object* o = engine->spawn(templ, at);
    o->getComponent<bf::PowerUps>()->Strength = strength;
    tick();
    return *o;
  }
};

TEST_F(PowerUps, TheFixtureRegistersEveryActivePowerUpAndThePlayerFindsTheManager) {
  // Empties the log before the second load, so that the loop below judges just the lines which
  // that load writes.
  engine->log().take();
  loadFixture("course/items.json");
  for (auto& line : engine->log().take())
    EXPECT_EQ(line.text.find("PowerUpManager"), std::string::npos) << line.text;
  EXPECT_EQ(player().PUManager.get(), &powerUps());
  EXPECT_EQ(powerUps().AllPowerUps.size(), 5u);  // the switch's hidden shield is not active yet
}

// Each kind, collected: its sound, its line, and it is out of the list and the scene.
struct KindCase {
  const char* path;
  int sound;
};

class EachKind : public PowerUps, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EachKind, IsCollectedWithItsSoundAndLineAndRemoved) {
  Object& pu = obj(GetParam().path);
  ASSERT_TRUE(listed(pu));
  // Copied before the pick-up, because collecting removes the object and pu must not be read
  // afterwards.
  const std::string name = pu.name();
  collect(GetParam().path);
  EXPECT_THAT(effects(), ElementsAre(effect(GetParam().sound)));
  EXPECT_THAT(infoLines(), Contains("Player received " + name + " Power Up"));
  EXPECT_TRUE(gone(GetParam().path));
  // Five were registered and one was taken. The switch gives 4 as well: the hidden shield it
  // reveals does not enter the list merely by becoming active.
  EXPECT_EQ(powerUps().AllPowerUps.size(), 4u);
}

// substr(6) cuts off "Items/", since a slash is not allowed in a test name; "Items/Boost" becomes
// "Boost".
INSTANTIATE_TEST_SUITE_P(Kinds, EachKind,
                         ::testing::Values(KindCase{"Items/Boost", 1}, KindCase{"Items/Invulnerability", 3},
                                           KindCase{"Items/Multiplier", 2}, KindCase{"Items/Shield", 3},
                                           KindCase{"Items/Switch", 3}),
                         [](const auto& p) { return std::string(p.param.path).substr(6); });

TEST_F(PowerUps, ABoostMovesTheShapeStraightDownKeepingItsVelocity) {
  Object& boost = obj("Items/Boost");  // strength 8
  body().setVelocity({1, -4, 0});
  player().object().setPosition(boost.position());
  const Vec3 before = player().object().position();
  step();
  const Vec3 after = player().object().position();
  // The single step holds both the jump of 8 and the ordinary fall at speed 4. With a step of 0.02
  // s, for example, y would drop by 8.08 and x would grow by 0.02, so the boost adds nothing
  // sideways.
  EXPECT_NEAR(after.y, before.y - 8 - 4 * engine->time().fixedStep(), 1e-3);
  EXPECT_NEAR(after.x, before.x + engine->time().fixedStep(), 1e-3);
  EXPECT_NEAR(body().velocity().y, -4, 0.02);  // less a step's drag
}

TEST_F(PowerUps, ABoostOfStrengthZeroMovesNothingButIsStillCollected) {
  Object& zero = copy("BoostPU", {4, -50, 0}, 0);
  zero.setName("Nudge");
  // Uses moveTo rather than collect, which would carry the shape away again before its height
  // could be compared with -50.
  moveTo(zero.position());
  EXPECT_NEAR(player().object().position().y, -50, 1e-3);
  EXPECT_THAT(effects(), ElementsAre(effect(1)));
  EXPECT_THAT(infoLines(), Contains("Player received Nudge Power Up"));
  EXPECT_TRUE(gone("Nudge"));
}

TEST_F(PowerUps, TheBoostDrawsWhereItWillPutTheShapeInTheEditorView) {
  Object& boost = obj("Items/Boost");
  boost.setPosition({2, -50, 3});
  Gizmos g;
  boost.getComponent<Boost_PU>()->onEditorDraw(g);
  ASSERT_EQ(g.lines().size(), 1u);
  EXPECT_EQ(g.lines()[0].a, Vec3(2, -50, 3));
  // The line ends 8 below the boost, its strength, and at z 0 although the boost stands at z 3:
  // the end point lies in the plane z = 0.
  EXPECT_EQ(g.lines()[0].b, Vec3(2, -58, 0));
  EXPECT_EQ(g.lines()[0].color, (Color{0, 1, 0, 1}));

  Gizmos none;
  // With strength 0 the start and the target height are the same, and no line is drawn at all.
  boost.getComponent<Boost_PU>()->Strength = 0;
  boost.getComponent<Boost_PU>()->onEditorDraw(none);
  EXPECT_THAT(none.lines(), IsEmpty());
}

TEST_F(PowerUps, TwoInvulnerabilitiesOfFiveTakenTwoSecondsApartLastUntilTenSecondsAfterTheFirst) {
  copy("InvulnerabilityPU", {4, -55, 0}, 5).setName("Second");
  collect("Items/Invulnerability");
  EXPECT_TRUE(player().hasInvulnerablePU);
  EXPECT_TRUE(slotOn(5));
  // Durations add up while the timer keeps counting: 5 + 5 gives 10 with the timer already near 2.
  // Restarting the timer at the second pick-up would stretch the effect to about 12 seconds after
  // the first.
  EXPECT_FLOAT_EQ(powerUps().InvDuration, 5);
  run(2);
  collect("Second");
  EXPECT_FLOAT_EQ(powerUps().InvDuration, 10);
  EXPECT_GT(powerUps().InvTimer, 1.9f);  // the clock goes on from the first
  while (powerUps().InvTimer < 9.9f) tick();
  EXPECT_TRUE(player().hasInvulnerablePU);
  // Crosses the limit from 9.9 to about 10.1, so the flag and the effect slot must both be cleared
  // within this short run.
  run(0.2f);
  EXPECT_FALSE(player().hasInvulnerablePU);
  EXPECT_FALSE(slotOn(5));
}

TEST_F(PowerUps, TheInvulnerabilityClockStopsInPauseAndSlowsInSlowMotion) {
  collect("Items/Invulnerability");
  // The pick-up itself may already have advanced the clock, so later readings are compared with
  // this value and not with zero.
  const float start = powerUps().InvTimer;
  player().EnterNewState(kPause);
  run(1);
  EXPECT_FLOAT_EQ(powerUps().InvTimer, start);

  player().EnterNewState(kIdle);
  TimeManager& time = *engine->findFirst<TimeManager>();
  time.slowdownLength = 1000;  // keep the slow motion steady for the measurement
  time.slowmoAction(0.5f);
  run(1);
  // One second run at half speed adds 0.5 to the clock. The paused second before it added nothing.
  EXPECT_NEAR(powerUps().InvTimer - start, 0.5f, 0.02f);
}

TEST_F(PowerUps, ADeathDoesNotStopTheInvulnerabilityButLeavingTheDeadStateHidesItsEffect) {
  player().EnterNewState(kFalling);
  collect("Items/Invulnerability");
  player().EnterNewState(kDead);
  run(2);
  EXPECT_TRUE(player().hasInvulnerablePU);
  EXPECT_GT(powerUps().InvTimer, 1.9f);
  player().AnimMan->ResetAll();  // what leaving the Dead state does to every effect slot
  EXPECT_TRUE(player().hasInvulnerablePU);
  EXPECT_FALSE(slotOn(5));
  collect("Items/Shield");  // a later SetAnimations shows it again
  EXPECT_TRUE(slotOn(5));
  // The 2 seconds spent dead count too: 2 + 3.2 passes the duration of 5. Had death stopped the
  // clock, the flag would still be set here.
  run(3.2f);
  EXPECT_FALSE(player().hasInvulnerablePU);
  EXPECT_FALSE(slotOn(5));
}

// Multipliers taken one after another, from no bonus: the label's colour and number after each. Green up to
// a bonus of 1, yellow at exactly 2, (255, 40, 0) at exactly 3, red from 4, and in between unchanged.
struct MultiplierCase {
  // The three lists run in parallel, one entry per pick-up. colours and labels need at least as
  // many entries as strengths, because the test indexes them with the same i.
  std::vector<int> strengths;
  std::vector<Color> colours;
  std::vector<std::string> labels;
};

class Multipliers : public PowerUps, public ::testing::WithParamInterface<MultiplierCase> {};

TEST_P(Multipliers, ColourAndNumberTheLabelAfterEachPickUp) {
  const MultiplierCase& c = GetParam();
  Animator& pulse = *hud().MultiplierAnim;
  for (size_t i = 0; i < c.strengths.size(); ++i) {
    const std::string name = fmt::format("M{}", i);
    // Copies lie 3 units apart, at y -60, -63, -66 and so on, and get their own names so that
    // collect can find the right one.
    copy("ScoreMultiplierPU", {4, -60 - 3.0f * float(i), 0}, c.strengths[i]).setName(name);
    collect(name);
    EXPECT_EQ(labelColour(), c.colours[i]) << "after pick-up " << i + 1;
    EXPECT_EQ(label(), c.labels[i]) << "after pick-up " << i + 1;
    EXPECT_EQ(pulse.currentStateName(), "Pulse");
  }
}

// Taken from ScoreMultiplier_PU itself, so the table checks which colour is chosen and not its
// exact shade.
constexpr Color kGreen = ScoreMultiplier_PU::kGreen;
constexpr Color kYellow = ScoreMultiplier_PU::kYellow;
constexpr Color kThree = ScoreMultiplier_PU::kThree;
constexpr Color kRed = ScoreMultiplier_PU::kRed;

INSTANTIATE_TEST_SUITE_P(
    Strengths, Multipliers,
    ::testing::Values(
        MultiplierCase{{100, 100, 100, 100}, {kGreen, kYellow, kThree, kRed}, {"2", "3", "4", "5"}},
        MultiplierCase{{30, 30, 30, 30}, {kGreen, kGreen, kGreen, kGreen}, {"1.3", "1.6", "1.9", "2.2"}},
        MultiplierCase{{100, 100, 50}, {kGreen, kYellow, kYellow}, {"2", "3", "3.5"}}),
    [](const auto& p) {
      std::string name;
      for (int s : p.param.strengths) name += fmt::format("{}{}", name.empty() ? "" : "_", s);
      return name;
    });

TEST_F(PowerUps, ShieldsAddUpAndShowTheShieldEffect) {
  EXPECT_FALSE(slotOn(0));
  copy("ShieldPU", {4, -65, 0}, 2).setName("Double");
  collect("Items/Shield");
  collect("Double");
  // The scene's shield gives 1 and the copy gives 2, so the count is a sum and not the larger or
  // the latest strength.
  EXPECT_EQ(stats().Shields, 3);
  EXPECT_TRUE(slotOn(0));
}

TEST_F(PowerUps, ASwitchRevealsWhatItHidOnCreationAndHidesItsOtherList) {
  EXPECT_FALSE(obj("Items/Secret").active());
  EXPECT_TRUE(obj("Items/Gate").active());
  collect("Items/Switch");
  EXPECT_TRUE(obj("Items/Secret").active());
  EXPECT_FALSE(obj("Items/Gate").active());
}

TEST_F(PowerUps, ASwitchWithNothingToShowOnlyHides) {
  Object& other = copy("SwitchPU", {4, -70, 0}, 0);
  other.setName("Lever");
  other.getComponent<Switch_PU>()->ObjectsToTurnOff = {Ref<Object>(&obj("Items/Rush"))};
  collect("Lever");
  EXPECT_FALSE(obj("Items/Rush").active());
  EXPECT_FALSE(obj("Items/Secret").active());
  EXPECT_THAT(effects(), ElementsAre(effect(3)));
}

TEST_F(PowerUps, APowerUpPulledInByThePickUpZoneIsCollectedByItsOwnTrigger) {
  // The zone's radius is 1.5 + 0.2 with the starter's reach of 1; the power-up starts 1.6 from the shape.
  Object& shield = obj("Items/Shield");
  player().object().setPosition(shield.position() + Vec3(1.6f, 0, 0));
  step();
  // At 1.6 the shield is inside the zone's reach of 1.7, yet one step gives nothing: the zone just
  // draws it closer, and the shield counts once its own trigger meets the shape.
  EXPECT_FALSE(gone("Items/Shield"));
  EXPECT_EQ(stats().Shields, 0);
  run(0.5f);
  EXPECT_TRUE(gone("Items/Shield"));
  EXPECT_EQ(stats().Shields, 1);
  EXPECT_THAT(effects(), ElementsAre(effect(3)));
}

TEST_F(PowerUps, TheLevelManagerListsThePowerUpsAfreshWhenItStartsUnloadingASection) {
  LevelManager& levels = engine->createObject("Levels").addComponent<LevelManager>();  // no sections to load
  levels.player = &player();
  powerUps().Add(obj("Items/Shield"));  // listed twice
  collect("Items/Boost");
  obj("Items/Secret").setActive(true);
  levels.UnloadLastLevel();
  std::vector<Object*> listed;
  for (auto& r : powerUps().AllPowerUps) listed.push_back(r.get());
  // The rebuilt list differs from the old one in two ways: the doubled shield appears once, and
  // Secret, active but not registered until now, is included. The order is checked too.
  EXPECT_THAT(listed, ElementsAre(&obj("Items/Invulnerability"), &obj("Items/Multiplier"),
                                  &obj("Items/Shield"), &obj("Items/Switch"), &obj("Items/Secret")));
}

// The manager holds the clock that ends invulnerability, so without one the effect would last for
// good. The player therefore does not get it, but the item is used up all the same.
TEST_F(PowerUps, WithoutAManagerAnInvulnerabilityIsRefusedWithAWarningAndStillTaken) {
  engine->remove(obj("CourseItemManagers"));
  tick();
  collect("Items/Invulnerability");
  EXPECT_FALSE(player().hasInvulnerablePU);
  EXPECT_TRUE(
      logged("[course] \"Items/Invulnerability\" gives no invulnerability: the player found no "
             "PowerUpManager to end it"));
  EXPECT_TRUE(gone("Items/Invulnerability"));
}

}  // namespace
}  // namespace bf::test
