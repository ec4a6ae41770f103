// SPDX-License-Identifier: GPL-3.0-or-later
// Breakable surfaces: weakening, breaking with slow motion and the push back, and the pieces falling away.
#include <gmock/gmock.h>

#include "PlayFixture.h"
#include "attributes/PlayerStats.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "player/Bounce.h"
#include "player/BreakableScripts.h"
#include "player/Player.h"

namespace bf::test {
namespace {

using ::testing::ElementsAre;

// The launch plays a sound of its own, so SetUp reads effects() once to drop it. hitCrate() calls
// the contact handler directly, without physics, so one call is exactly one contact.
class Breakables : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    launch();
    effects();
    infoLines();
  }
  void hitCrate() { player().getBounce().OnContact(obj("Crate")); }
  BreakableScripts& crate() { return *obj("Crate").getComponent<BreakableScripts>(); }
  Color crateColour() { return obj("Crate").getComponent<MeshRenderer>()->color(); }
  Object& piece(int i) { return *crate().Cubes.at(size_t(i)); }
  // A piece's collider is on only while its band is the current one, so this turns false again
  // when the next band is let go.
  bool released(int i) { return piece(i).getComponent<Collider>()->enabled(); }
};

TEST_F(Breakables, HealthThreeTurnsYellowThenRedThenBreaks) {
  stats().Breakability = 3;
  hitCrate();
  EXPECT_EQ(crate().breakableHealth, 2);
  EXPECT_EQ(crateColour(), (Color{1, 235.0f / 255.0f, 4.0f / 255.0f, 1}));
  EXPECT_THAT(effects(), ElementsAre(effect(13), effect(14)));
  hitCrate();
  EXPECT_EQ(crateColour(), (Color{1, 0, 0, 1}));
  EXPECT_THAT(effects(), ElementsAre(effect(13), effect(14)));
  EXPECT_EQ(engine->time().timeScale(), 1);

  body().setVelocity({3, -8, 0});
  hitCrate();
  EXPECT_EQ(stats().Breakability, 0);
  EXPECT_EQ(crate().breakableHealth, 0);
  // Slow motion, the push back into a flight, and at once out of it again: the flight's exit keeps only the
  // vertical speed the player had.
  EXPECT_FLOAT_EQ(engine->time().timeScale(), 0.05f);
  EXPECT_FLOAT_EQ(engine->time().fixedStep(), 0.05f * 0.02f);
  EXPECT_THAT(effects(), ElementsAre(effect(13), effect(15)));
  EXPECT_EQ(player().curState, "PlayerFalling_State");
  EXPECT_EQ(player().lastState, "PlayerFlying_State");
  EXPECT_EQ(body().velocity(), Vec3(0, -8, 0));
  EXPECT_FALSE(obj("Crate").getComponent<Collider>()->enabled());
  EXPECT_FALSE(obj("Crate").getComponent<MeshRenderer>()->enabled());
  EXPECT_EQ(player().BrokenObjects, 1);
  EXPECT_THAT(infoLines(), ::testing::Contains("Broke Crate"));
  tick();
  EXPECT_TRUE(obj("Crate/Pieces").active());  // shown by the "Break" animation
}

TEST_F(Breakables, HealthFourShowsTheOverDrivenOrangeAfterItsFirstHit) {
  // One more than the crate starts with: the first hit leaves 3, a level that a hit on a default
  // crate never leaves.
  crate().breakableHealth = 4;
  hitCrate();
  EXPECT_EQ(crateColour(), (Color{225, 120, 0, 0.5f}));
}

TEST_F(Breakables, TheInvulnerabilityPowerUpBreaksAtFirstTouchAndSpendsNothing) {
  player().hasInvulnerablePU = true;
  // An ordinary paid hit ends a flight, so starting in one shows that this break leaves the state
  // alone.
  player().EnterNewState(kFlying);
  hitCrate();
  EXPECT_LE(crate().breakableHealth, 0);
  EXPECT_EQ(stats().Breakability, 1);
  EXPECT_EQ(engine->time().timeScale(), 1);
  EXPECT_EQ(player().curState, "PlayerFlying_State");  // no push back, and the flight goes on
  EXPECT_THAT(effects(), ElementsAre());
  EXPECT_EQ(player().BrokenObjects, 1);
}

TEST_F(Breakables, ARealFallOntoTheCrateSpendsABreak) {
  player().object().setPosition({0, -140, 0});
  // Stops at the first break spent, before a second contact can count. The limit of 200 steps
  // turns a missed crate into a failed check instead of an endless loop.
  for (int i = 0; i < 200 && stats().Breakability == 1; ++i) step();
  EXPECT_EQ(stats().Breakability, 0);
  EXPECT_EQ(crate().breakableHealth, 2);
}

TEST_F(Breakables, PiecesAreReleasedInFourBandsFromBothEndsAndTheSurfaceGoesAfterOneSecond) {
  // Broken under the power-up, so that no slow motion stretches the second.
  player().hasInvulnerablePU = true;
  hitCrate();
  // First and last index of each block of pieces, 0 to 127. Blocks are 16 long and mirrored, 0-15
  // with 112-127 and so on, until the last band takes the middle 32, 48-79.
  const int A[] = {0, 15, 112, 127}, B[] = {16, 31, 96, 111}, C[] = {32, 47, 80, 95}, D[] = {48, 79};
  auto expectBands = [&](bool a, bool b, bool c, bool d, const char* when) {
    for (int i : A) EXPECT_EQ(released(i), a) << when << " piece " << i;
    for (int i : B) EXPECT_EQ(released(i), b) << when << " piece " << i;
    for (int i : C) EXPECT_EQ(released(i), c) << when << " piece " << i;
    for (int i : D) EXPECT_EQ(released(i), d) << when << " piece " << i;
  };
  auto until = [&](float t) {
    while (crate().timer < t) tick();
  };
  tick();
  expectBands(true, false, false, false, "first frame");
  EXPECT_TRUE(piece(0).getComponent<Body>()->useGravity);
  until(0.26f);
  expectBands(false, true, false, false, "after 0.25 s");
  EXPECT_FALSE(piece(0).getComponent<Body>()->useGravity);
  EXPECT_LT(piece(0).getComponent<Body>()->velocity().y, 0);  // drifting on down
  until(0.51f);
  expectBands(false, false, true, false, "after 0.5 s");
  until(0.76f);
  expectBands(false, false, false, true, "after 0.75 s");
  // Piece 60 is in the last band. At 0.76 s the formula gives 255 - 228 = 27, and it reaches 0 at
  // 0.85 s.
  EXPECT_NEAR(piece(60).getComponent<MeshRenderer>()->color().a, 255 - 300 * crate().timer, 0.001);
  // Stops short of the second because until() reads the crate's own timer and needs the crate to
  // exist; the two frames that follow take it past the end.
  until(0.98f);
  ASSERT_NE(engine->findByName("Crate"), nullptr);
  tick(2);
  EXPECT_EQ(engine->findByName("Crate"), nullptr);
}

}  // namespace
}  // namespace bf::test
