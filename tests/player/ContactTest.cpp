// SPDX-License-Identifier: GPL-3.0-or-later
// The contact handler: which contacts spend a bounce or a break, and what an empty budget does.
#include <gmock/gmock.h>

#include "PlayFixture.h"
#include "attributes/PlayerStats.h"
#include "platform/core/Contact.h"
#include "platform/physics/Body.h"
#include "player/Bounce.h"
#include "player/BreakableScripts.h"
#include "player/Player.h"
#include "screens/HUD.h"

namespace bf::test {
namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;

class Contacts : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    launch();
    effects();
  }
  void touch(const std::string& path) { player().getBounce().OnContact(obj(path)); }
  BreakableScripts& crate() { return *obj("Crate").getComponent<BreakableScripts>(); }
  int bounceImagesShown() {
    int n = 0;
    for (auto& image : hud().BounceImages) n += image->active() ? 1 : 0;
    return n;
  }
};

// The second touch finds the wall already remembered as the last one hit, so it neither spends a
// bounce nor plays a sound: 3 goes to 2.
TEST_F(Contacts, TwoContactsInARowWithTheSameWallCostOneBounce) {
  touch("WallX");
  touch("WallX");
  EXPECT_EQ(stats().Bounciness, 2);
  EXPECT_EQ(bounceImagesShown(), 2);
  EXPECT_THAT(effects(), ElementsAre(effect(13)));
}

// Only the latest wall is remembered. WallY replaces WallX, so the return to WallX is paid for
// again: 3 - 3 = 0.
TEST_F(Contacts, WallXThenYThenXAgainCostThree) {
  touch("WallX");
  touch("WallY");
  touch("WallX");
  EXPECT_EQ(stats().Bounciness, 0);
  EXPECT_EQ(bounceImagesShown(), 0);
  EXPECT_EQ(effects().size(), 3u);
}

// The crate spends a break but does not replace the remembered wall, so the second touch of WallX
// is still free.
TEST_F(Contacts, ABreakableBetweenTwoTouchesOfTheSameWallDoesNotCount) {
  touch("WallX");
  touch("Crate");
  touch("WallX");
  EXPECT_EQ(stats().Bounciness, 2);
  EXPECT_EQ(stats().Breakability, 0);
}

// Retagged, the same walls cost nothing and are not remembered either, so they cannot make a later
// contact free.
TEST_F(Contacts, ObstaclesAndPowerUpsAreLeftToTheirOwnTriggers) {
  obj("WallX").setTag("Obstacle");
  obj("WallY").setTag("PowerUp");
  touch("WallX");
  touch("WallY");
  EXPECT_EQ(stats().Bounciness, 3);
  EXPECT_EQ(player().getBounce().lastHitObject.get(), nullptr);
}

TEST_F(Contacts, ABounceOrABreakEndsAFlight) {
  player().EnterNewState(kFlying);
  touch("WallX");
  EXPECT_EQ(player().curState, "PlayerFalling_State");
  player().EnterNewState(kFlying);
  touch("Crate");
  EXPECT_EQ(player().curState, "PlayerFalling_State");
  EXPECT_EQ(stats().Breakability, 0);
}

// Without a break to spend, the crate is treated like a wall: bounces go from 3 to 2 and its
// health stays at 3.
TEST_F(Contacts, ABreakableWithNoBreaksLeftCostsABounceAndTakesNoDamage) {
  stats().Breakability = 0;
  touch("Crate");
  EXPECT_EQ(stats().Bounciness, 2);
  EXPECT_EQ(crate().breakableHealth, 3);
}

struct EmptyBudgetCase {
  const char* surface;
  int glitches;
  const char* state;  // after the first touch
};

class EmptyBudget : public Contacts, public ::testing::WithParamInterface<EmptyBudgetCase> {};

// A glitch left is what separates a stun from a death, but the stun does not spend it: the count
// is the same after both contacts.
TEST_P(EmptyBudget, StunsWhileAGlitchIsLeftAndKillsWithoutOne) {
  const auto c = GetParam();
  stats().Bounciness = 0;
  stats().Breakability = 0;
  stats().Glitches = c.glitches;
  touch(c.surface);
  EXPECT_EQ(player().curState, c.state);
  // Again, anywhere, through the player's contact gate: a stunned player stays stunned, a dead one dead.
  Contact again;
  again.otherObject = &obj("WallY");
  player().onContact(again);
  EXPECT_EQ(player().curState, c.state);
  EXPECT_EQ(stats().Glitches, c.glitches);
  EXPECT_EQ(stats().Bounciness, 0);
  EXPECT_EQ(crate().breakableHealth, 3);
  if (c.glitches > 0)
    EXPECT_THAT(effects(), ElementsAre());
  else
    EXPECT_THAT(effects(), ElementsAre(AnyOf(effect(10), effect(11), effect(12))));  // the one death sound
}

// The crate is listed beside the wall because, with no breaks, it falls back on the bounce budget,
// which is empty here too.
INSTANTIATE_TEST_SUITE_P(Cases, EmptyBudget,
                         ::testing::Values(EmptyBudgetCase{"WallX", 1, "PlayerStunned_State"},
                                           EmptyBudgetCase{"Crate", 1, "PlayerStunned_State"},
                                           EmptyBudgetCase{"WallX", 0, "PlayerDead_State"},
                                           EmptyBudgetCase{"Crate", 0, "PlayerDead_State"}));

TEST_F(Contacts, RealContactsWithTheWallsSpendBouncesAndThePlayerRebounds) {
  body().setVelocity({-9, 0, 0});
  // Ends on the step that spends the bounce; the limit of 30 steps makes a miss fail the assertion
  // below instead of hanging.
  for (int i = 0; i < 30 && stats().Bounciness == 3; ++i) step();
  ASSERT_EQ(stats().Bounciness, 2);
  EXPECT_EQ(player().getBounce().lastHitObject.get(), &obj("WallX"));
  // The rebound is read one step after the contact: the player went in at -9, so a positive x
  // means it was turned round.
  step();
  EXPECT_GT(body().velocity().x, 0);  // the physics engine bounced it back
  for (int i = 0; i < 60 && stats().Bounciness == 2; ++i) step();
  EXPECT_EQ(stats().Bounciness, 1);
  EXPECT_EQ(player().getBounce().lastHitObject.get(), &obj("WallY"));
}

}  // namespace
}  // namespace bf::test
