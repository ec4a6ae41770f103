// SPDX-License-Identifier: GPL-3.0-or-later
// The effect slots and death pieces of AnimManager, the numbered sound players, and Rotation.
#include <gmock/gmock.h>

#include "../player/PlayFixture.h"
#include "attributes/AnimManager.h"
#include "attributes/PlayerStats.h"
#include "attributes/Rotation.h"
#include "attributes/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "player/Player.h"

namespace bf::test {
namespace {

// Shortcuts to the managers through the player's own references, so the tests use the same objects
// the game does.
class Effects : public PlayFixture {
 protected:
  AnimManager& anim() { return *player().AnimMan; }
  SoundManager& sfx() { return *player().SFXMan; }
  SoundManager& musicPlayer() { return *player().MusicMan; }
};

TEST_F(Effects, AnUnusedSlotCanBeSwitchedOnAndResetAllSwitchesEverythingOff) {
  anim().SetOn(3, true);
  anim().SetOn(1, true);
  EXPECT_TRUE(obj("Player/Effects/Unused3").active());
  EXPECT_TRUE(obj("Player/Effects/SpeedBoost").active());
  anim().ResetAll();
  for (auto& effect : anim().AnimObjects) EXPECT_FALSE(effect->active()) << effect->name();
}

// The two-argument operation is bound as scenes and the driver call it.
TEST_F(Effects, ASlotIsSwitchedThroughTheDriversTwoArgumentCall) {
  runScenario(R"([{"call": "#Player", "op": "AnimManager.SetOn", "args": [3, true]},
                  {"get": "Player/Effects/Unused3", "field": "active"}])");
  EXPECT_TRUE(obj("Player/Effects/Unused3").active());
  auto out = runScenario(R"([{"call": "#Player", "op": "AnimManager.SetOn", "args": [3]}])", false);
  EXPECT_THAT(out.back()["error"].get<std::string>(), ::testing::HasSubstr("takes 2 arguments, given 1"));
}

TEST_F(Effects, ASlotOutsideTheListIsReportedAndChangesNothing) {
  anim().SetOn(6, true);
  EXPECT_TRUE(logged("[effects] \"Player\" has no effect slot 6"));
}

// SetObjPhysics(false) makes the pieces solid and lets them fall; ResetAll() must undo the
// position, the velocity and the collider change.
TEST_F(Effects, ResetAllPutsTheDeathPiecesBackStillAndPassable) {
  obj("Player/SphereDeath").setActive(true);
  anim().SetObjPhysics(false);
  for (int i = 0; i < 20; ++i) step();  // they fall apart
  Object& piece = *anim().SphereDeathObjs[0];
  // Without this check the test could pass with pieces that had never moved from zero.
  ASSERT_NE(piece.localPosition(), Vec3(0));
  EXPECT_FALSE(piece.getComponent<Collider>()->isTrigger);
  anim().ResetAll();
  // The pieces of all three shapes are checked, though only the sphere's were activated.
  for (auto* list : {&anim().SphereDeathObjs, &anim().CapDeathObjs, &anim().CubeDeathObjs})
    for (auto& p : *list) {
      EXPECT_EQ(p->localPosition(), Vec3(0)) << p->path();
      EXPECT_EQ(p->getComponent<Body>()->velocity(), Vec3(0)) << p->path();
      EXPECT_TRUE(p->getComponent<Collider>()->isTrigger) << p->path();
    }
}

TEST_F(Effects, EveryDeathPieceTakesTheMaterialTheChosenShapeWears) {
  const MaterialPtr worn = stats().shapeRendererAt(0)->materialInUse();
  anim().SetDeathMats();
  for (auto* list : {&anim().SphereDeathObjs, &anim().CapDeathObjs, &anim().CubeDeathObjs})
    for (auto& p : *list) EXPECT_EQ(p->getComponent<MeshRenderer>()->materialInUse(), worn) << p->path();
}

TEST_F(Effects, PlayClipStopsWhatPlaysAndPlaysTheNumberedClipOnce) {
  // The bare call discards the sounds recorded so far, so the list below holds only what the test
  // causes.
  sounds();
  sfx().PlayClip(13);
  sfx().PlayClip(14);
  auto played = sounds();
  // Three entries for two calls: the one-shot of 13, the stop that cuts it off, then 14.
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].clip, effect(13));
  EXPECT_EQ(played[0].how, SoundHow::OneShot);
  EXPECT_EQ(played[1].how, SoundHow::Stop);  // 13 was still sounding
  EXPECT_EQ(played[2].clip, effect(14));
  EXPECT_EQ(played[2].source, "GameManagers/SFXManager");
}

TEST_F(Effects, PlayMusicReplacesTheTrackAndLoopsAsTheSourceIsSet) {
  sounds();
  musicPlayer().PlayMusic(5);
  auto played = sounds();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].clip, music(5));
  EXPECT_EQ(played[0].how, SoundHow::Play);
  EXPECT_TRUE(obj("GameManagers/MusicManager").getComponent<AudioSource>()->playing());
  musicPlayer().Stop();
  EXPECT_FALSE(obj("GameManagers/MusicManager").getComponent<AudioSource>()->playing());
}

// The list holds 16 clips, so 0 to 15 are valid: 16 is the first number too high and -1 the first
// too low.
TEST_F(Effects, ANumberOutsideTheClipListIsReportedAndPlaysNothing) {
  sounds();
  sfx().PlayClip(16);
  sfx().PlayClip(-1);
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(logged("[sound] PlayClip(16) on \"GameManagers/SFXManager\": the list holds 16 clips"));
}

// Needs only an engine and small JSON scenes, not the play scene with its player.
class Spin : public EngineFixture {};

TEST_F(Spin, TurnsByItsRatesEveryFrameAboutItsOwnAxes) {
  loadJson(R"({"objects": [
    {"name": "Still", "components": [{"type": "Rotation"}]},
    {"name": "Top", "rotation": [90, 0, 0], "components": [{"type": "Rotation", "RotPowerY": 1}]}]})");
  const Quat still = obj("Still").localRotation();
  // Top starts tilted by 90 degrees about x, so its own y axis differs from the world's and a turn
  // about the wrong one would show.
  const Quat start = obj("Top").localRotation();
  frames(60);
  EXPECT_EQ(obj("Still").localRotation(), still);
  // Sixty frames at one degree a frame: 60 degrees about the object's own y axis, whatever the frame delta.
  const Quat expected = start * glm::angleAxis(glm::radians(60.0f), Vec3(0, 1, 0));
  // Two unit quaternions with a dot product of 1 describe the same orientation.
  EXPECT_NEAR(glm::dot(obj("Top").localRotation(), expected), 1.0f, 1e-4);
}

TEST_F(Spin, AppliesZThenXThenY) {
  loadJson(R"({"objects": [{"name": "S", "components": [{"type": "Rotation"}]}]})");
  // Quarter turns about different axes give different results in a different order: x, then y,
  // then z would take (1,0,0) to (0,0,-1) instead.
  obj("S").getComponent<Rotation>()->SetRotation(90, 90, 90);
  // One frame applies the rates exactly once.
  frames(1);
  const Vec3 forward = obj("S").localRotation() * Vec3(1, 0, 0);
  // (1,0,0): z by 90 -> (0,1,0); x by 90 -> (0,0,1); y by 90 -> (1,0,0).
  EXPECT_NEAR(forward.x, 1, 1e-4);
  EXPECT_NEAR(forward.y, 0, 1e-4);
  EXPECT_NEAR(forward.z, 0, 1e-4);
}

}  // namespace
}  // namespace bf::test
