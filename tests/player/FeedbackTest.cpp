// SPDX-License-Identifier: GPL-3.0-or-later
// How the run answers: sparks on every contact that spends a bounce or a break, debris where a breakable
// breaks, a jolt of the view when the player is stunned or dies (none with reduced flashing), the rising gain
// where points are won; and none of it touches the run (the course's random source, the player's state).
#include <gmock/gmock.h>

#include "PlayFixture.h"
#include "attributes/PlayerStats.h"
#include "attributes/PointsSystem.h"
#include "platform/core/Contact.h"
#include "platform/core/Format.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenEffects.h"
#include "player/Bounce.h"
#include "player/BreakableScripts.h"
#include "player/Feedback.h"
#include "player/Player.h"

namespace bf::test {
namespace {

class Feedback : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    launch();
  }
  // The player's contact with `path`, as the physics delivers it.
  void touch(const std::string& path) {
    Contact c;
    c.otherObject = &obj(path);
    c.point = player().object().position() + Vec3(-0.5f, 0, 0);
    c.normal = Vec3(1, 0, 0);
    player().onContact(c);
  }
  size_t sparks() { return engine->system<RenderSystem>().particles().live().size(); }
  ScreenEffects& screen() { return engine->system<ScreenEffects>(); }
};

TEST_F(Feedback, EveryContactThatSpendsABudgetThrowsSparksAtItsPoint) {
  struct Case {
    const char* what;
    int bounces, breaks;
    const char* touched;
    float sparksFromX;  // from the player's x
  } cases[] = {
      {"a bounce off a wall", 3, 0, "WallX", -0.5f},
      {"a breakable hit that it survives", 0, 3, "Crate", -0.5f},
      {"a breakable met with no break but a bounce left", 1, 0, "Crate", -0.5f},
      {"nothing left to spend: the stun's burst, around the player", 0, 0, "WallX", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine->system<RenderSystem>().particles().clear();
    player().getBounce().lastHitObject = {};
    stats().Bounciness = c.bounces;
    stats().Breakability = c.breaks;
    stats().Glitches = 1;
    touch(c.touched);
    ASSERT_GT(sparks(), 0u);
    EXPECT_NEAR(engine->system<RenderSystem>().particles().live()[0].position.x,
                player().object().position().x + c.sparksFromX, 1e-4f);
  }
}

TEST_F(Feedback, SparksFlyThenGoAndTheirCountHasABound) {
  for (int i = 0; i < 50; ++i) feedback::contact(*engine, Vec3(0), Vec3(0, 1, 0), nullptr);
  EXPECT_EQ(sparks(), Particles::kMax);
  Vec3 first = engine->system<RenderSystem>().particles().live().back().position;
  tick(3);
  EXPECT_NE(engine->system<RenderSystem>().particles().live().back().position, first);
  run(1.5f);
  EXPECT_EQ(sparks(), 0u);
}

TEST_F(Feedback, ABreakFallsApartInDebrisOverItsWidth) {
  stats().Breakability = 3;
  obj("Crate").getComponent<BreakableScripts>()->breakableHealth = 1;
  touch("Crate");
  ASSERT_EQ(player().BrokenObjects, 1);
  float left = 1e9f, right = -1e9f;
  for (const Particle& p : engine->system<RenderSystem>().particles().live())
    left = std::min(left, p.position.x), right = std::max(right, p.position.x);
  EXPECT_GT(right - left, 0.5f * obj("Crate").localScale().x);
}

TEST_F(Feedback, AStunAndADeathJoltTheViewButNotWithReducedFlashing) {
  stats().Lives = 3;
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced flashing" : "full effects");
    screen().setReducedFlashing(reduced);
    stats().Bounciness = 0;
    stats().Breakability = 0;
    stats().Glitches = 1;
    player().getBounce().lastHitObject = {};
    touch("WallX");
    ASSERT_EQ(player().curState, "PlayerStunned_State");
    tick();
    EXPECT_EQ(screen().shaking(), !reduced);
    EXPECT_EQ(screen().shakeOffset() != Vec2(0), !reduced);
    run(1);
    EXPECT_FALSE(screen().shaking());
    EXPECT_EQ(screen().shakeOffset(), Vec2(0));

    player().EnterNewState(kDead);
    tick();
    EXPECT_EQ(screen().shaking(), !reduced);
    run(4);  // the respawn
    ASSERT_EQ(player().curState, "PlayerIdle_State");
    launch();
  }
}

TEST_F(Feedback, PointsWonRiseFromWhereThePlayerIs) {
  auto& texts = engine->system<RenderSystem>().floatingTexts();
  texts.clear();
  PointsSystem& points = *player().points;
  points.TempY = player().object().position().y + 200;  // far enough above to earn at once
  points.EarnFromDistance();
  ASSERT_EQ(texts.live().size(), 1u);
  EXPECT_EQ(toUtf8(texts.live()[0].text), "+1");
  Vec3 at = FloatingTexts::positionOf(texts.live()[0]);
  EXPECT_NEAR(at.y, player().object().position().y, 1.0f);
  run(0.5f);
  EXPECT_GT(FloatingTexts::positionOf(texts.live()[0]).y, at.y);
  run(1);
  EXPECT_TRUE(texts.live().empty());
}

// The effects draw from the cosmetic source only: the course's next draw is the one it would have been.
TEST_F(Feedback, EffectsLeaveTheCourseSourceAlone) {
  Random probe = engine->courseRandom();
  for (int i = 0; i < 5; ++i) feedback::contact(*engine, Vec3(0), Vec3(0, 1, 0), nullptr);
  feedback::hurt(*engine, Vec3(0));
  feedback::died(*engine, Vec3(0), Color{});
  EXPECT_EQ(engine->courseRandom().range(0, 1 << 30), probe.range(0, 1 << 30));
}

}  // namespace
}  // namespace bf::test
