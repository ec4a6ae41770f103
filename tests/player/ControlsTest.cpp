// The controller's operations and the touch controls.
#include <gmock/gmock.h>

#include "PlayFixture.h"
#include "attributes/PlayerStats.h"
#include "platform/physics/Body.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/Controller.h"
#include "player/MobileControls.h"
#include "player/Player.h"
#include "screens/HUD.h"

namespace bf::test {
namespace {

using ::testing::ElementsAre;

class Controls : public PlayFixture {
 protected:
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
  EXPECT_TRUE(hud().glitchButton->object().activeSelf());  // one left
  while (player().curState == "PlayerFlying_State") tick();
  untilTouchTimer(2.5f);
  touch().Glitch();
  EXPECT_EQ(player().curState, "PlayerFalling_State");
  untilTouchTimer(3.0f);
  touch().Glitch();
  EXPECT_EQ(player().curState, "PlayerFlying_State");
  EXPECT_FALSE(hud().glitchButton->object().activeSelf());
}

TEST_F(Controls, TheTouchGlitchAlsoWorksWhenStunnedButNotInIdle) {
  toIdle();
  untilTouchTimer(3.0f);
  touch().Glitch();
  EXPECT_EQ(player().curState, "PlayerIdle_State");
  tap(Key::Space);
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
  tap(Key::Space);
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

}  // namespace
}  // namespace bf::test
