// SPDX-License-Identifier: GPL-3.0-or-later
// The controller's operations and the touch controls.
#include <gmock/gmock.h>

#include "PlayFixture.h"
#include "attributes/PlayerStats.h"
#include "attributes/TimeManager.h"
#include "platform/physics/Body.h"
#include "platform/ui/AnchoredRect.h"
#include "platform/ui/Button.h"
#include "player/Controller.h"
#include "player/MobileControls.h"
#include "player/Player.h"
#include "screens/HUD.h"

namespace bf::test {
namespace {

using ::testing::ElementsAre;

class Controls : public PlayFixture {
 protected:
  // The touch buttons forced on, so that a pointer press reaches them (TouchControlsTest.cpp has when they
  // show).
  void SetUp() override {
    PlayerOptions options;
    options.touchControls = TouchControlsMode::On;
    engine->app().useOptionsFile("", options);
    load();
  }
  MobileControls& touch() { return *obj("Controls").getComponent<MobileControls>(); }
  // Runs frames until the touch glitch timer passes `seconds`.
  void untilTouchTimer(float seconds) {
    while (touch().VertTimer <= seconds) tick();
  }
  // A pointer press held on a widget for `frames` frames, then let go.
  void press(Object& widget, int frames) {
    Rect r = screenRectOf(widget);
    engine->input().setPointer(r.center());
    for (int i = 0; i < frames; ++i) {
      engine->input().beginFrame();
      engine->input().setPointerButton(true);
      engine->frame();
    }
    engine->input().beginFrame();
    engine->input().setPointerButton(false);
    engine->frame();
  }
};

struct SteerCase {
  int index;
  float dvx;  // change of the sideways velocity over one step, from rest with gravity off
};

class Steering : public Controls, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, EachIndexPushesOrNudgesAndAlwaysRecomputesControl) {
  toIdle();  // gravity off, standing still
  stats().Control = 1.5f;
  player().controller->HorizontalMovement(GetParam().index);
  EXPECT_FLOAT_EQ(player().controller->control, 1.5f * player().controller->controlMult);
  step();
  EXPECT_NEAR(body().velocity().x, GetParam().dvx, 0.01);
  EXPECT_EQ(body().velocity().y, 0);
}

// Held: (10 + 3 × 1) × 0.02 s on one unit of mass; released: ±3 at once (controlMult 2).
INSTANTIATE_TEST_SUITE_P(Indices, Steering,
                         ::testing::Values(SteerCase{0, -0.26f}, SteerCase{1, 3}, SteerCase{2, 0.26f},
                                           SteerCase{3, -3}, SteerCase{4, 0}, SteerCase{-1, 0}));

TEST_F(Controls, TheLaunchButtonLaunchesOnlyFromIdle) {
  touch().Launch();
  EXPECT_EQ(player().curState, "PlayerCinematic_State");
  toIdle();
  hud().launchButton->click();
  EXPECT_EQ(player().curState, "PlayerFalling_State");
  EXPECT_EQ(effects().size(), 1u);
  touch().Launch();
  EXPECT_THAT(effects(), ElementsAre());
}

TEST_F(Controls, TheTouchGlitchWaitsThreeSecondsSinceTheSceneOrTheLastOne) {
  stats().Glitches = 2;
  launch();
  effects();
  untilTouchTimer(2.9f);
  touch().Glitch();
  EXPECT_EQ(player().curState, "PlayerFalling_State");
  untilTouchTimer(3.0f);
  touch().Glitch();
  ASSERT_EQ(player().curState, "PlayerFlying_State");
  EXPECT_EQ(stats().Glitches, 1);
  EXPECT_EQ(touch().VertTimer, 0);
  EXPECT_FLOAT_EQ(engine->time().timeScale(), 0.5f);
  EXPECT_THAT(effects(), ElementsAre(effect(6)));
  EXPECT_TRUE(hud().glitchButton->object().active());  // one left
  while (player().curState == "PlayerFlying_State") tick();
  untilTouchTimer(2.5f);
  touch().Glitch();
  EXPECT_EQ(player().curState, "PlayerFalling_State");
  untilTouchTimer(3.0f);
  touch().Glitch();
  EXPECT_EQ(player().curState, "PlayerFlying_State");
  EXPECT_FALSE(hud().glitchButton->object().active());
}

TEST_F(Controls, TheTouchGlitchAlsoWorksWhenStunnedButNotInIdle) {
  toIdle();
  untilTouchTimer(3.0f);
  touch().Glitch();
  EXPECT_EQ(player().curState, "PlayerIdle_State");
  tap("Space");
  player().EnterNewState(kStunned);
  touch().Glitch();
  EXPECT_EQ(player().curState, "PlayerFlying_State");
  EXPECT_EQ(stats().Glitches, 0);
}

TEST_F(Controls, ThePauseButtonWorksInIdleFallingAndStunnedOnly) {
  touch().Pause();  // the opening
  EXPECT_EQ(player().curState, "PlayerCinematic_State");
  launch();
  player().EnterNewState(kFlying);
  touch().Pause();
  EXPECT_EQ(player().curState, "PlayerFlying_State");
  player().EnterNewState(kFalling);
  hud().pauseButton->click();
  EXPECT_EQ(player().curState, "PlayerPause_State");
  touch().Pause();  // the pause canvas's resume button calls the same
  EXPECT_EQ(player().curState, "PlayerFalling_State");
}

TEST_F(Controls, AHeldSteeringButtonSteersOnlyOnceFalling) {
  toIdle();
  Object& left = hud().leftButton->object();
  const int frames = 20;
  press(left, frames);
  EXPECT_EQ(body().velocity(), Vec3(0));  // in Idle nothing moves
  EXPECT_FALSE(touch().isMoving);
  tap("Space");
  press(left, frames);
  EXPECT_FALSE(touch().isMoving);
  // A push of 12 every frame for the frames the button was held, each acting over one physics step.
  EXPECT_LT(body().velocity().x, -12 * 0.02f * 10);
}

TEST_F(Controls, MovingIsRepeatedEveryFrameWhileFalling) {
  launch();
  player().MaxSpeed = 100;  // keep the cap out of the sums
  touch().SetHorizontalIndex(2);
  touch().UpdateMovement(true);
  tick(15);
  EXPECT_GT(body().velocity().x, 2);
  touch().UpdateMovement(false);
  step();  // the push of the last held frame still acts in the next step
  const float vx = body().velocity().x;
  tick(10);
  EXPECT_NEAR(body().velocity().x, vx, 0.1);
}

// One press, one action, at every time scale. A frame may run many physics steps (slow motion makes the step
// small while the time scale eases back, and a slow frame owes many) or none; a key that went down, or a
// touch button pressed, is acted on by exactly one step.
class OnePressOneAction : public Controls, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    Controls::SetUp();
    TimeManager& time = *obj("Stores").getComponent<TimeManager>();
    time.slowdownLength = 1e6f;  // the scale stays where the test puts it
    time.slowmoAction(GetParam());
    engine->log().take();
    effects();
  }
  // A frame of a fifth of a second in which the key goes down, then one in which it comes up: many steps
  // each.
  void pressInALongFrame(std::string_view k) {
    longFrame([&] { engine->input().setKey(k, true); });
    longFrame([&] { engine->input().setKey(k, false); });
  }
  // The same with the pointer on a touch button.
  void touchInALongFrame(Object& button) {
    engine->input().setPointer(screenRectOf(button).center());
    longFrame([&] { engine->input().setPointerButton(true); });
    longFrame([&] { engine->input().setPointerButton(false); });
  }
  template <class F>
  void longFrame(F report) {
    const uint64_t before = engine->time().physicsStepCount();
    engine->input().beginFrame();
    report();
    engine->frame(0.2f);
    ASSERT_GT(engine->time().physicsStepCount(), before + 5);
  }
  size_t timesLogged(const std::string& line) {
    size_t n = 0;
    for (const LogLine& l : engine->log().take()) n += l.text == line;
    return n;
  }
};

TEST_P(OnePressOneAction, EscapePausesOnceAndResumesOnce) {
  launch();
  effects();
  engine->log().take();
  pressInALongFrame("Escape");
  EXPECT_EQ(player().curState, "PlayerPause_State");
  EXPECT_THAT(effects(), ElementsAre(effect(9)));
  EXPECT_EQ(timesLogged("entering pause state"), 1u);
  pressInALongFrame("Escape");
  EXPECT_EQ(player().curState, "PlayerFalling_State");
  EXPECT_THAT(effects(), ElementsAre(effect(9)));
  EXPECT_EQ(timesLogged("exiting pause state"), 1u);
}

TEST_P(OnePressOneAction, SpaceLaunchesOnce) {
  toIdle();
  pressInALongFrame("Space");
  EXPECT_EQ(player().curState, "PlayerFalling_State");
  EXPECT_EQ(effects().size(), 1u);
}

TEST_P(OnePressOneAction, WSpendsOneGlitch) {
  launch();
  player().EnterNewState(kStunned);
  stats().Glitches = 2;
  effects();
  pressInALongFrame("W");
  EXPECT_EQ(stats().Glitches, 1);
  EXPECT_THAT(effects(), ElementsAre(effect(6)));
}

TEST_P(OnePressOneAction, APressInAFrameWithoutAStepIsActedOnByTheNextStepOnly) {
  launch();
  effects();
  const uint64_t steps = engine->time().physicsStepCount();
  engine->input().beginFrame();
  engine->input().setKey("Escape", true);
  engine->frame(0);
  ASSERT_EQ(engine->time().physicsStepCount(), steps);
  EXPECT_EQ(player().curState, "PlayerFalling_State");
  longFrame([&] { engine->input().setKey("Escape", false); });
  EXPECT_EQ(player().curState, "PlayerPause_State");
  EXPECT_THAT(effects(), ElementsAre(effect(9)));
}

TEST_P(OnePressOneAction, TouchButtonsActOncePerPress) {
  toIdle();
  touchInALongFrame(hud().launchButton->object());
  EXPECT_EQ(player().curState, "PlayerFalling_State");
  EXPECT_EQ(effects().size(), 1u);
  touchInALongFrame(hud().pauseButton->object());
  EXPECT_EQ(player().curState, "PlayerPause_State");
  EXPECT_THAT(effects(), ElementsAre(effect(9)));
}

INSTANTIATE_TEST_SUITE_P(TimeScales, OnePressOneAction, ::testing::Values(1.0f, 0.5f, 0.05f, 0.01f));

}  // namespace
}  // namespace bf::test
