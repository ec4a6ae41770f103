// SPDX-License-Identifier: GPL-3.0-or-later
// The opening, Idle, Falling and Flying states: the road from the opening into play.
#include <gmock/gmock.h>

#include "PlayFixture.h"
#include "attributes/PlayerStats.h"
#include "attributes/TimeManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Body.h"
#include "platform/render/ScreenEffects.h"
#include "platform/ui/Button.h"
#include "player/Controller.h"
#include "player/Player.h"
#include "player/PlayerCinematic.h"
#include "player/PlayerFlying_State.h"
#include "player/PlayerStateMachine.h"
#include "screens/HUD.h"

namespace bf::test {
namespace {

using ::testing::ElementsAre;

class LaunchAndFlight : public PlayFixture {
 protected:
  // Steps until the player is no longer Flying; returns how many physics steps that took.
  int stepsUntilFlightEnds() {
    int steps = 0;
    while (player().curState == "PlayerFlying_State" && steps < 10000) {
      step();
      ++steps;
    }
    return steps;
  }
  // Physics steps of `dt` whose sum first exceeds the flight's length, added up as the state adds them.
  static int stepsPastFlightLength(float dt) {
    float t = 0;
    int n = 0;
    while (!(t > PlayerFlying_State::kLength)) {
      t += dt;
      ++n;
    }
    return n;
  }
};

TEST_F(LaunchAndFlight, TheEndOfTheOpeningRemovesItDropsThePlayerAndShowsTheDisplay) {
  player().object().setPosition({3, 4, 5});
  infoLines();
  obj("Opening").getComponent<PlayerCinematic>()->MovePlayerToIdle();
  EXPECT_EQ(engine->findByName("Opening"), nullptr);
  EXPECT_EQ(player().curState, "PlayerIdle_State");
  EXPECT_EQ(player().object().position(), Vec3(0, 4 - 25, 0));
  EXPECT_TRUE(obj("HUD").active());
  EXPECT_TRUE(hud().launchButton->object().active());
  EXPECT_THAT(infoLines(), ElementsAre("exiting cinematic state", "entering idle state"));
}

TEST_F(LaunchAndFlight, IdleHangsStillUntilSpaceLaunchesDownward) {
  toIdle();
  run(1);
  EXPECT_NEAR(player().object().position().y, -25, 0.01);
  EXPECT_EQ(body().velocity(), Vec3(0));
  engine->cosmeticRandom().force(8);
  tap("Space");
  EXPECT_EQ(player().curState, "PlayerFalling_State");
  EXPECT_TRUE(body().useGravity);
  EXPECT_FALSE(hud().launchButton->object().active());
  EXPECT_NEAR(body().velocity().y, -10,
              0.5);  // the impulse of 10 on one unit of mass, plus a step of gravity
  EXPECT_THAT(effects(), ElementsAre(effect(8)));
  engine->cosmeticRandom().force(7);
  toIdle();
  tap("Space");
  EXPECT_THAT(effects(), ElementsAre(effect(7)));
}

TEST_F(LaunchAndFlight, APressInAFrameWithoutAPhysicsStepReachesTheNextStepOnce) {
  toIdle();
  const uint64_t steps = engine->time().physicsStepCount();
  engine->input().beginFrame();
  engine->input().setKey("Escape", true);
  engine->frame(0.001f);  // too short for a physics step
  ASSERT_EQ(engine->time().physicsStepCount(), steps);
  EXPECT_EQ(player().curState, "PlayerIdle_State");
  engine->input().beginFrame();
  engine->input().setKey("Escape", false);
  engine->frame(0.05f);  // two steps: the press pauses once, and nothing resumes it
  EXPECT_EQ(player().curState, "PlayerPause_State");
  tick(5);
  EXPECT_EQ(player().curState, "PlayerPause_State");
}

TEST_F(LaunchAndFlight, SpaceAndEscapeTogetherInIdleLaunchThenPauseTheFall) {
  toIdle();
  hold("Space", true);
  hold("Escape", true);
  step();
  hold("Space", false);
  hold("Escape", false);
  tick();
  EXPECT_EQ(player().curState, "PlayerPause_State");
  EXPECT_EQ(player().lastState, "PlayerFalling_State");
  tap("Escape");
  EXPECT_EQ(player().curState, "PlayerFalling_State");
}

TEST_F(LaunchAndFlight, HoldingAPushesLeftEveryStepAndReleasingNudgesBack) {
  launch();
  player().MaxSpeed = 100;  // keep the cap out of the sums
  const float before = body().velocity().x;
  hold("A", true);
  for (int i = 0; i < 10; ++i) step();
  const float held = body().velocity().x;
  // Ten steps of a force of 10 + Control 1 × controlMult 2 on one unit of mass, less a little drag.
  EXPECT_NEAR(held - before, -12 * 0.02f * 10, 0.05);
  hold("A", false);
  step();
  EXPECT_NEAR(body().velocity().x - held, player().controller->control, 0.05);
  EXPECT_FLOAT_EQ(player().controller->control, 2);
}

TEST_F(LaunchAndFlight, EscapeWhileSteeringPausesFirstAndTheStepsPushStillApplies) {
  launch();
  hold("A", true);
  hold("Escape", true);
  step();
  hold("Escape", false);
  EXPECT_EQ(player().curState, "PlayerPause_State");
  EXPECT_LT(body().velocity().x, 0);  // the frozen player drifts with that one push
  EXPECT_EQ(body().velocity().y, 0);
}

TEST_F(LaunchAndFlight, TheGlitchKeyWaitsThreeSecondsOfTheCurrentFall) {
  launch();
  effects();
  run(2.85f);
  tap("W");
  EXPECT_EQ(player().curState, "PlayerFalling_State");
  EXPECT_EQ(stats().Glitches, 1);
  EXPECT_THAT(effects(), ElementsAre());
  run(0.3f);
  tap("W");
  EXPECT_EQ(player().curState, "PlayerFlying_State");
  EXPECT_EQ(stats().Glitches, 0);
  EXPECT_THAT(effects(), ElementsAre(effect(6)));
  // Slow motion at 0.5, a frame or two into its recovery; the step stays at 0.5 × 0.02 until it is over.
  EXPECT_NEAR(engine->time().timeScale(), 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(engine->time().fixedStep(), 0.01f);
  EXPECT_TRUE(player().Anim->BoolParameter("IsGlitch"));
  EXPECT_TRUE(engine->system<ScreenEffects>().glitching());  // the player's ScreenGlitch
  EXPECT_FALSE(hud().glitchButton->object().active());       // no glitch left
}

TEST_F(LaunchAndFlight, AFallEnteredAgainAfterAFlightWaitsAgain) {
  stats().Glitches = 2;
  launch();
  run(3.2f);
  tap("W");
  ASSERT_EQ(player().curState, "PlayerFlying_State");
  stepsUntilFlightEnds();
  ASSERT_EQ(player().curState, "PlayerFalling_State");
  tap("W");
  EXPECT_EQ(player().curState, "PlayerFalling_State");
  EXPECT_EQ(stats().Glitches, 1);
}

struct FlightCase {
  float timeScale;  // slow motion held for the whole flight
  float step;       // the fixed step that gives
};

class FlightLength : public LaunchAndFlight, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(FlightLength, EndsOnTheFirstStepPastItsLengthAndGivesBackTheVerticalSpeed) {
  launch();
  if (GetParam().timeScale < 1) {
    obj("Stores").getComponent<TimeManager>()->slowdownLength = 1e6f;  // no recovery to speak of
    obj("Stores").getComponent<TimeManager>()->slowmoAction(GetParam().timeScale);
  }
  ASSERT_FLOAT_EQ(engine->time().fixedStep(), GetParam().step);
  body().setVelocity({2.5f, -7, 0});
  step();
  body().setVelocity({2.5f, -7, 0});
  player().EnterNewState(kFlying);
  const float y0 = player().object().position().y;
  EXPECT_EQ(stepsUntilFlightEnds(), stepsPastFlightLength(GetParam().step));
  EXPECT_EQ(player().curState, "PlayerFalling_State");
  EXPECT_GT(player().object().position().y, y0 + 4);  // it visibly climbed
  EXPECT_FALSE(player().Anim->BoolParameter("IsGlitch"));
  EXPECT_TRUE(body().useGravity);
  // The step that ended the flight set (0, -7, 0); the lift that step had already added, and gravity, then
  // act on it for that one step.
  EXPECT_EQ(body().velocity().x, 0);
  EXPECT_NEAR(body().velocity().y, -7 + (PlayerFlying_State::kLift - 9.81f) * GetParam().step, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Steps, FlightLength,
                         ::testing::Values(FlightCase{1, 0.02f}, FlightCase{0.5f, 0.01f}));

TEST_F(LaunchAndFlight, LeavingAFlightDropsSidewaysMotionAndRestoresTheCachedVerticalSpeed) {
  launch();
  body().setVelocity({0, -6, 0});
  player().EnterNewState(kFlying);
  EXPECT_EQ(body().velocity(), Vec3(0));
  EXPECT_FALSE(body().useGravity);
  body().setVelocity({4, 9, 0});
  player().EnterNewState(kFalling);
  EXPECT_EQ(body().velocity(), Vec3(0, -6, 0));
}

TEST_F(LaunchAndFlight, FallingIsCappedAtMaxSpeed) {
  launch();
  player().MaxSpeed = 5;
  body().setVelocity({6, -8, 0});
  step();
  Vec3 v = body().velocity();
  EXPECT_NEAR(glm::length(v), 5, 0.3);  // capped before the step, then one step of gravity
  EXPECT_NEAR(v.x / v.y, 6.0f / -8.0f, 0.05);
}

}  // namespace
}  // namespace bf::test
