// SPDX-License-Identifier: GPL-3.0-or-later
// The Stunned and Pause states.
#include <gmock/gmock.h>

#include "PlayFixture.h"
#include "attributes/PlayerStats.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Body.h"
#include "platform/services/AdsSettings.h"
#include "platform/services/LocalAds.h"
#include "platform/services/ServicesSystem.h"
#include "platform/ui/Button.h"
#include "player/Controller.h"
#include "player/Player.h"
#include "player/PlayerStateMachine.h"
#include "screens/HUD.h"

namespace bf::test {
namespace {

using ::testing::ElementsAre;

class StunAndPause : public PlayFixture {
 protected:
  // With a service configured, as the banner while paused needs.
  void SetUp() override {
    setAdStoreIdOverride(*engine, "4218613");
    load();
  }
  void stun() {
    launch();
    player().EnterNewState(kStunned);
  }
  LocalAds& ads() { return engine->system<ServicesSystem>().localAds(); }
};

struct HintCase {
  float vy;
  bool shown;
};

class StunnedHint : public StunAndPause, public ::testing::WithParamInterface<HintCase> {};

TEST_P(StunnedHint, ShowsWhileTheVerticalSpeedIsStrictlyUnderOne) {
  stun();
  hud().GlitchAnim(!GetParam().shown);
  body().setVelocity({0, GetParam().vy, 0});
  player().getStateMachine().Update();  // one tick of the state, without the world's gravity
  EXPECT_EQ(hud().GlitchAnimObj->active(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Speeds, StunnedHint,
                         ::testing::Values(HintCase{0.99f, true}, HintCase{-0.99f, true}, HintCase{0, true},
                                           HintCase{1, false}, HintCase{-1, false}, HintCase{-5, false}));

TEST_F(StunAndPause, LeavingTheStunHidesTheHint) {
  stun();
  hud().GlitchAnim(true);
  player().EnterNewState(kFalling);
  EXPECT_FALSE(hud().GlitchAnimObj->active());
  EXPECT_TRUE(logged("exiting stunned state"));
}

TEST_F(StunAndPause, TheGlitchKeyWhenStunnedIsPlain) {
  stun();
  effects();
  tap("W");
  EXPECT_EQ(player().curState, "PlayerFlying_State");
  EXPECT_EQ(stats().Glitches, 0);
  EXPECT_THAT(effects(), ElementsAre(effect(6)));
  // No wait, no slow motion, no "IsGlitch", and the display's glitch button is left shown.
  EXPECT_EQ(engine->time().timeScale(), 1);
  EXPECT_FALSE(player().Anim->BoolParameter("IsGlitch"));
  EXPECT_TRUE(hud().glitchButton->object().active());
  tap("W");  // no glitch left
  EXPECT_EQ(stats().Glitches, 0);
}

// The hint tells a stunned player to press W or glitch: once the tick has left the stun, the speed the
// flight's entry (or the pause) has just zeroed must not bring it back.
TEST_F(StunAndPause, TheHintIsHiddenOnceTheStunIsLeftInItsOwnTick) {
  struct Case {
    std::string_view key;
    const char* into;
  };
  for (const Case c : {Case{"W", "PlayerFlying_State"}, Case{"Escape", "PlayerPause_State"}}) {
    SCOPED_TRACE(c.into);
    stun();
    stats().Glitches = 1;
    body().setVelocity({0, -0.5f, 0});  // hanging nearly still: the hint is up
    step();
    ASSERT_TRUE(hud().GlitchAnimObj->active());
    tap(c.key);
    ASSERT_EQ(player().curState, c.into);
    EXPECT_FALSE(hud().GlitchAnimObj->active());
    for (int frame = 0; frame < 90; ++frame) {
      tick();
      ASSERT_FALSE(hud().GlitchAnimObj->active()) << "frame " << frame << " in " << player().curState;
    }
    if (c.key == "W") {
      EXPECT_EQ(player().curState, "PlayerFalling_State");  // the flight is over and the fall goes on
      EXPECT_EQ(stats().Glitches, 0);
    }
  }
}

TEST_F(StunAndPause, AStunnedPlayerIsNotSteered) {
  stun();
  body().setVelocity(Vec3(0));
  hold("D", true);
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(body().velocity().x, 0);
}

TEST_F(StunAndPause, PauseFreezesAndResumeGivesTheVelocityBack) {
  ads().scriptReady("BannerAD", true);
  launch();
  body().setVelocity({1.5f, -6, 0.7f});
  effects();
  tap("Escape");
  ASSERT_EQ(player().curState, "PlayerPause_State");
  EXPECT_TRUE(obj("PauseCanvas").active());
  EXPECT_FALSE(hud().pauseButton->object().active());
  EXPECT_TRUE(ads().bannerVisible());
  EXPECT_TRUE(player().Anim->BoolParameter("isPaused"));
  EXPECT_THAT(effects(), ElementsAre(effect(9)));
  const Vec3 frozen = player().object().position();
  run(1);
  EXPECT_EQ(player().object().position(), frozen);
  EXPECT_EQ(body().velocity(), Vec3(0));

  tap("Escape");
  EXPECT_EQ(player().curState, "PlayerFalling_State");
  EXPECT_FALSE(obj("PauseCanvas").active());
  EXPECT_TRUE(hud().pauseButton->object().active());
  EXPECT_FALSE(ads().bannerVisible());
  EXPECT_FALSE(player().Anim->BoolParameter("isPaused"));
  EXPECT_THAT(effects(), ElementsAre(effect(9)));
  EXPECT_TRUE(logged("exiting pause state"));
}

TEST_F(StunAndPause, ResumingRestoresSidewaysAndVerticalSpeedButNotDepth) {
  launch();
  body().setVelocity({1.5f, -6, 0.7f});
  player().EnterNewState(kPause);
  player().controller->Pause(true);
  EXPECT_EQ(body().velocity(), Vec3(1.5f, -6, 0));
}

TEST_F(StunAndPause, PausingInIdleResumesIntoIdleStandingStill) {
  toIdle();
  tap("Escape");
  ASSERT_EQ(player().curState, "PlayerPause_State");
  tap("Escape");
  EXPECT_EQ(player().curState, "PlayerIdle_State");
  EXPECT_EQ(body().velocity(), Vec3(0));
  EXPECT_FALSE(body().useGravity);
}

TEST_F(StunAndPause, APausedStunResumesStunned) {
  stun();
  tap("Escape");
  ASSERT_EQ(player().curState, "PlayerPause_State");
  tap("Escape");
  EXPECT_EQ(player().curState, "PlayerStunned_State");
}

// The player looking away pauses a run as Escape would, whatever state it is in that can pause: the window
// losing the focus or being hidden, or a gamepad unplugged. The run stays paused when the window comes back.
// A dead or opening player is left alone.
struct AwayCase {
  const char* name;
  int state;
  const char* after;
};

enum class Away { Focus, Hidden, Gamepad };

std::string awayCaseName(const ::testing::TestParamInfo<std::tuple<AwayCase, Away>>& info) {
  static const char* const kHow[] = {"Focus", "Hidden", "Gamepad"};
  return std::string(std::get<0>(info.param).name) + kHow[int(std::get<1>(info.param))];
}

class LookingAway : public StunAndPause, public ::testing::WithParamInterface<std::tuple<AwayCase, Away>> {
 protected:
  void goAway(Away how) {
    Input& in = engine->input();
    if (how == Away::Focus) in.setFocused(false);
    if (how == Away::Hidden) in.setVisible(false);
  }
  void comeBack() {
    engine->input().setFocused(true);
    engine->input().setVisible(true);
  }
};

TEST_P(LookingAway, PausesARunAndStaysPausedWhenTheWindowComesBack) {
  auto [c, how] = GetParam();
  launch();
  player().EnterNewState(c.state);
  goAway(how);
  if (how == Away::Gamepad) {
    engine->input().beginFrame();
    engine->input().unplugGamepad();
    engine->frame();
  } else {
    tick();
  }
  EXPECT_EQ(player().curState, c.after);
  comeBack();
  tick(3);
  EXPECT_EQ(player().curState, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    States, LookingAway,
    ::testing::Combine(::testing::Values(AwayCase{"Idle", kIdle, "PlayerPause_State"},
                                         AwayCase{"Falling", kFalling, "PlayerPause_State"},
                                         AwayCase{"Stunned", kStunned, "PlayerPause_State"},
                                         AwayCase{"Cinematic", kCinematic, "PlayerCinematic_State"}),
                       ::testing::Values(Away::Focus, Away::Hidden, Away::Gamepad)),
    awayCaseName);

TEST_F(StunAndPause, TheFocusLostWhilePausedDoesNotResume) {
  launch();
  tap("Escape");
  ASSERT_EQ(player().curState, "PlayerPause_State");
  engine->input().setFocused(false);
  tick();
  engine->input().setFocused(true);
  tick();
  EXPECT_EQ(player().curState, "PlayerPause_State");
}

}  // namespace
}  // namespace bf::test
