// SPDX-License-Identifier: GPL-3.0-or-later
// The player's attributes at the start of a run, after a death, and the pick-up zone.
#include <gmock/gmock.h>

#include "../player/PlayFixture.h"
#include "attributes/ItemDraw.h"
#include "attributes/PlayerStats.h"
#include "platform/anim/Animator.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "player/Player.h"
#include "progression/CharacterChoices.h"
#include "progression/ProgressionSave.h"

namespace bf::test {
namespace {

class Stats : public PlayFixture {};
// The empty SetUp() leaves loading to the test, which has to fill the static CharacterChoices
// before it calls load(), because the attributes are taken from them as the scene starts.
class StatsWith : public PlayFixture {
 protected:
  void SetUp() override {}
};

std::string materialOf(Object& o) {
  return o.getComponent<MeshRenderer>()->materialInUse()->name;
}

TEST_F(Stats, WithNoCharacterChosenTheStarterBonusIsAdded) {
  const PlayerStats& s = stats();
  EXPECT_FLOAT_EQ(s.Speed, 1);
  EXPECT_FLOAT_EQ(s.Control, 1);
  EXPECT_FLOAT_EQ(s.ItemDraw, 1);
  EXPECT_EQ(s.Bounciness, 3);
  EXPECT_EQ(s.Breakability, 1);
  EXPECT_EQ(s.Glitches, 1);
  EXPECT_EQ(s.Lives, 2);
  EXPECT_EQ(s.CacheBounciness, 3);
  EXPECT_EQ(s.CacheLives, 2);
  // The look follows the (zero) choice: the sphere with the first materials.
  EXPECT_TRUE(obj("Player/Sphere").active());
  EXPECT_FALSE(obj("Player/Capsule").active());
  EXPECT_FALSE(obj("Player/Cube").active());
  EXPECT_EQ(materialOf(obj("Player/Sphere")), "Player/Sphere");
  EXPECT_EQ(materialOf(obj("Player/Sphere/Highlight")), "Player/Highlight/White");
  EXPECT_EQ(player().Anim->controller()->path, "Animations/Player/SpherePlayer/SpherePlayerAnimController");
}

TEST_F(StatsWith, AChosenCharacterReplacesTheStarterBonusAndSetsTheLook) {
  CharacterChoices::of(*engine).FirstTime = true;
  CharacterChoices::of(*engine).Speed = 2.5f;
  CharacterChoices::of(*engine).Control = 0.5f;
  CharacterChoices::of(*engine).ItemDraw = 0;
  CharacterChoices::of(*engine).Bounciness = 5;
  CharacterChoices::of(*engine).Breakability = 2;
  CharacterChoices::of(*engine).Glitches = 0;
  CharacterChoices::of(*engine).Lives = 1;
  CharacterChoices::of(*engine).ShapeType = 2;
  CharacterChoices::of(*engine).ShapeIndex = 4;
  CharacterChoices::of(*engine).HighlightIndex = 2;
  load();
  const PlayerStats& s = stats();
  EXPECT_FLOAT_EQ(s.Speed, 2.5f);
  EXPECT_FLOAT_EQ(s.Control, 0.5f);
  EXPECT_FLOAT_EQ(s.ItemDraw, 0);
  EXPECT_EQ(s.Bounciness, 5);
  EXPECT_EQ(s.Breakability, 2);
  EXPECT_EQ(s.Glitches, 0);
  EXPECT_EQ(s.Lives, 1);
  EXPECT_FALSE(obj("Player/Sphere").active());
  EXPECT_TRUE(obj("Player/Cube").active());
  EXPECT_TRUE(obj("Player/Cube/Highlight").active());
  EXPECT_EQ(materialOf(obj("Player/Cube")), "Player/Alt/Crimson");
  EXPECT_EQ(materialOf(obj("Player/Cube/Highlight")), "Player/Highlight/Magenta");
  EXPECT_EQ(player().Anim->controller()->path, "Animations/Player/CubePlayer/CubePlayerAnimController");
  // No reach at all: the zone keeps its scene radius.
  EXPECT_FLOAT_EQ(obj("Player/PickUpZone").getComponent<SphereCollider>()->radius, 1.5f);
}

// The levels run from 1 to 7, all different, so a level added to the wrong attribute gives a wrong
// sum.
TEST_F(Stats, UpgradeLevelsAddOneToOneAndRocketsRaiseGlitches) {
  ProgressionSave& levels = *player().save;
  levels.Speed = 1;
  levels.Control = 2;
  levels.ItemDraw = 3;
  levels.Bounciness = 4;
  levels.Breakability = 5;
  levels.Rockets = 6;
  levels.Lives = 7;
  // The scene has already set the attributes, so the edited levels take effect only through this
  // call.
  stats().ApplyProgression();
  const PlayerStats& s = stats();
  EXPECT_FLOAT_EQ(s.Speed, 1 + 1);
  EXPECT_FLOAT_EQ(s.Control, 1 + 2);
  EXPECT_FLOAT_EQ(s.ItemDraw, 1 + 3);
  EXPECT_EQ(s.Bounciness, 3 + 4);
  EXPECT_EQ(s.Breakability, 1 + 5);
  // The Rockets level feeds Glitches: 1 + 6 = 7.
  EXPECT_EQ(s.Glitches, 1 + 6);
  EXPECT_EQ(s.Lives, 2 + 7);

  // Levels from a save file at the 32-bit limits stop there instead of overflowing.
  levels.Bounciness = levels.Breakability = levels.Rockets = levels.Lives = INT32_MAX;
  // Without the limit, 3 + 2147483647 for Bounciness would overflow a 32-bit int.
  stats().ApplyProgression();
  EXPECT_EQ(s.Bounciness, INT32_MAX);
  EXPECT_EQ(s.Breakability, INT32_MAX);
  EXPECT_EQ(s.Glitches, INT32_MAX);
  EXPECT_EQ(s.Lives, INT32_MAX);
}

// Every field is first moved away from its starting value, so each check shows that ResetStats()
// wrote it, except Lives, which must be left alone.
TEST_F(Stats, ResetStatsRestoresTheRunStartButKeepsLivesSpent) {
  PlayerStats& s = stats();
  s.ScoreMult = 1.5f;
  s.Shields = 2;
  s.Speed = 9;
  s.Control = 9;
  s.ItemDraw = 9;
  s.Bounciness = 0;
  s.Breakability = 0;
  s.Glitches = 0;
  // CacheLives is 2 here, so Lives becomes 0 and must still be 0 after the reset.
  s.Lives = s.CacheLives - 2;
  s.ResetStats();
  // ScoreMult and Shields go back to zero, not to a cached value.
  EXPECT_EQ(s.ScoreMult, 0);
  EXPECT_EQ(s.Shields, 0);
  EXPECT_FLOAT_EQ(s.Speed, s.CacheSpeed);
  EXPECT_FLOAT_EQ(s.Control, s.CacheControl);
  EXPECT_FLOAT_EQ(s.ItemDraw, s.CacheItemDraw);
  EXPECT_EQ(s.Bounciness, s.CacheBounciness);
  EXPECT_EQ(s.Breakability, s.CacheBreakability);
  EXPECT_EQ(s.Glitches, s.CacheGlitches);
  EXPECT_EQ(s.Lives, s.CacheLives - 2);
}

TEST_F(Stats, ThePickUpZoneGrowsWithItemDrawAndPullsOnlyPowerUps) {
  ItemDraw& zone = *obj("Player/PickUpZone").getComponent<ItemDraw>();
  // The starter ItemDraw of 1 gives a draw size of 0.2, which widens the scene's radius of 1.5 to
  // 1.7.
  EXPECT_FLOAT_EQ(zone.drawSize(), 0.2f);
  EXPECT_FLOAT_EQ(obj("Player/PickUpZone").getComponent<SphereCollider>()->radius, 1.5f + 0.2f);
  // The player must not move, since the gem's travel is measured from the player's position.
  toIdle();  // standing still
  // Makes a small trigger sphere at an offset from the player; as a trigger it overlaps the zone
  // without pushing anything.
  auto item = [&](const char* name, const char* tag, Vec3 at) -> Object& {
    Object& o = engine->createObject(name);
    o.setTag(tag);
    o.setPosition(player().object().position() + at);
    auto& c = o.addComponent<SphereCollider>();
    c.isTrigger = true;
    c.radius = 0.1f;
    return o;
  };
  // Both items start 1.2 away, inside the 1.7 radius and on opposite sides, so the tag is what
  // decides which is pulled.
  Object& gem = item("Gem", "PowerUp", {1.2f, 0, 0});
  Object& rock = item("Rock", "Untagged", {-1.2f, 0, 0});
  const Vec3 rockAt = rock.position();
  for (int i = 0; i < 10; ++i) step();
  // (0.2 + 5) units per second over the steps it has been inside the zone (it joins the world a step late).
  const float moved = 1.2f - (gem.position().x - player().object().position().x);
  // One step moves the gem 5.2 * 0.02 = 0.104, so nine steps make 0.936; the tolerance is just
  // over one step either way.
  EXPECT_NEAR(moved, 5.2f * 0.02f * 9, 5.2f * 0.02f * 1.01f);
  EXPECT_EQ(rock.position(), rockAt);
  // About 0.264 is left, roughly three steps, so twenty would carry the gem far past the player if
  // the pull did not stop there.
  for (int i = 0; i < 20; ++i) step();
  EXPECT_EQ(gem.position(), player().object().position());  // never past the player
}

}  // namespace
}  // namespace bf::test
