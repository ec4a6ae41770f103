// SPDX-License-Identifier: GPL-3.0-or-later
// The player hub: wiring on creation, the start of a run, EnterNewState and the contact gate.
#include <gmock/gmock.h>

#include "PlayFixture.h"
#include "attributes/AnimManager.h"
#include "attributes/PlayerStats.h"
#include "attributes/PointsSystem.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PointLight.h"
#include "player/Bounce.h"
#include "player/Player.h"
#include "player/PlayerFalling_State.h"
#include "player/PlayerStateMachine.h"
#include "progression/CharacterChoices.h"
#include "progression/ProgressionSave.h"
#include "progression/SaveSystem.h"
#include "screens/HUD.h"

namespace bf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class PlayerStart : public PlayFixture {};
// For tests that set the character choice or the save file before the scene loads.
class PlayerStartWith : public PlayFixture {
 protected:
  // Keeps the base class from loading the scene, so a test can first set what loading reads; it
  // must then load a scene itself before calling player().
  void SetUp() override {}
};

TEST_F(PlayerStart, OpensInTheCinematicStateWithEverythingShown) {
  Player& p = player();
  EXPECT_EQ(p.curState, "PlayerCinematic_State");
  EXPECT_EQ(p.lastState, "");
  EXPECT_FALSE(obj("PauseCanvas").active());
  EXPECT_FALSE(obj("HUD").active());    // hidden by the opening
  EXPECT_FLOAT_EQ(p.MaxSpeed, 1 + 10);  // starter Speed 1
  EXPECT_EQ(p.StartingPoint, Vec3(0));
  EXPECT_TRUE(logged("entering cinematic state"));
  // The display was filled before it was hidden: the starter budgets are on its rows.
  EXPECT_TRUE(obj("HUD/Rows/BounceRow/Bounce2").active());
  EXPECT_FALSE(obj("HUD/Rows/BounceRow/Bounce3").active());
  auto played = sounds();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].source, "GameManagers/MusicManager");
  EXPECT_EQ(played[0].clip, music(1));
  EXPECT_EQ(played[0].how, SoundHow::Play);
}

// What a tester reads through the driver on the player: its animator's state, a shape's colour (settable, on
// the renderer's own copy of its material), the rotation and each component's enabled flag.
TEST_F(PlayerStart, TheDriverReadsStateColourRotationAndEnabled) {
  // Results line up with the commands, sets included: the colour read back is entry 2, the
  // rotation entry 3 and the dump entry 5. Inserting a command shifts the indices below.
  auto out = runScenario(R"([
    {"get": "#Player", "field": "Animator.state"},
    {"set": "Player/Sphere", "field": "MeshRenderer.color", "value": [1, 0, 0.5, 1]},
    {"get": "Player/Sphere", "field": "MeshRenderer.color"},
    {"get": "#Player", "field": "rotation"},
    {"set": "Player/Sphere", "field": "MeshRenderer.enabled", "value": false},
    {"dump": "Player/Sphere"}
  ])");
  EXPECT_EQ(out[0]["value"], player().Anim->currentStateName());
  // Without this, the comparison above would also pass if both names were empty.
  EXPECT_FALSE(out[0]["value"].get<std::string>().empty());
  EXPECT_EQ(out[2]["value"], json::parse("[1, 0, 0.5, 1]"));
  MeshRenderer& sphere = *obj("Player/Sphere").getComponent<MeshRenderer>();
  EXPECT_TRUE(sphere.hasOwnMaterial());
  EXPECT_EQ(out[3]["value"], json::parse("[0, 0, 0]"));
  EXPECT_FALSE(sphere.enabled());
  EXPECT_EQ(out[5]["value"]["components"]["MeshRenderer"]["enabled"], false);
  EXPECT_EQ(out[5]["value"]["components"]["MeshRenderer"]["color"], json::parse("[1, 0, 0.5, 1]"));
}

TEST_F(PlayerStartWith, TheLightKeepsTheSceneColourOfTheChosenShape) {
  CharacterChoices::of(*engine).ShapeIndex = 3;  // a material other than the shape's own
  load();
  Color sceneColour = loadMaterial(engine->assets(), "Player/Sphere").value()->color;
  Color worn = loadMaterial(engine->assets(), "Player/Alt/Amber").value()->color;
  EXPECT_EQ(player().pLight->color, sceneColour);
  EXPECT_EQ(stats().shapeRendererAt(0)->color(), worn);
}

TEST_F(PlayerStartWith, MaxSpeedFollowsTheCharacterAndTheUpgrades) {
  CharacterChoices::of(*engine).FirstTime = true;
  CharacterChoices::of(*engine).Speed = 4;
  ProgressionSave levels;
  levels.Speed = 3;
  ASSERT_TRUE(SaveSystem::SaveProgression(*engine, levels));
  load();
  EXPECT_FLOAT_EQ(player().MaxSpeed, 4 + 3 + 10);
}

TEST_F(PlayerStartWith, APlayerAloneInASceneWarnsOnceAndStillPlays) {
  engine->log().setConsole(false);
  loadJson(R"({"objects": [{"template": "Player", "name": "Player"}]})");
  auto lines = engine->log().take();
  int warnings = 0;
  for (auto& l : lines)
    if (l.level == LogLevel::Warning && l.text.find("[player]") == 0) ++warnings;
  EXPECT_GE(warnings, 5);  // no managers, display, pause canvas, store or time manager
  Player& p = *engine->findFirst<Player>();
  p.EnterNewState(kIdle);
  tap("Space");
  EXPECT_EQ(p.curState, "PlayerFalling_State");
  run(0.5f);
  EXPECT_LT(p.object().position().y, -3);
  for (auto& l : engine->log().take()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

class EnterNewState : public PlayFixture, public ::testing::WithParamInterface<int> {};

TEST_P(EnterNewState, ANumberOutsideZeroToSixKeepsTheStateAndLogsAnError) {
  Player& p = player();
  // Falling is entered first so that the state to be kept is not the one the scene opened in.
  p.EnterNewState(kFalling);
  p.EnterNewState(GetParam());
  EXPECT_EQ(p.curState, "PlayerFalling_State");
  // Before the refused call this held the cinematic state. The rejected number still updates it,
  // because the current name is recorded before the number is looked at, so both names now agree.
  EXPECT_EQ(p.lastState, "PlayerFalling_State");
  EXPECT_TRUE(logged("EnterNewState() does not contain case"));
}

// The first two lie right next to the valid range of 0 to 6, where an off-by-one check would slip.
INSTANTIATE_TEST_SUITE_P(OutOfRange, EnterNewState, ::testing::Values(-1, 7, 100));

TEST_F(PlayerStart, EachStateNumberNamesItsClass) {
  // The position in this table is the number passed to EnterNewState, so renumbering the states
  // means reordering it.
  const char* names[] = {"PlayerIdle_State",     "PlayerFalling_State", "PlayerPause_State",
                         "PlayerDead_State",     "PlayerFlying_State",  "PlayerStunned_State",
                         "PlayerCinematic_State"};
  // The states follow one another without a reload, so each is entered from the one before,
  // including leaving the dead state for flying.
  for (int s = 0; s <= 6; ++s) {
    player().EnterNewState(s);
    EXPECT_EQ(player().curState, names[s]) << s;
  }
}

TEST_F(PlayerStart, EnteringTheCurrentStateAgainStartsItAfresh) {
  launch();
  run(1);
  auto* falling = dynamic_cast<PlayerFalling_State*>(player().getStateMachine().current());
  // The cast yields null if the machine is in another state; stopping here avoids reading the
  // timer through it.
  ASSERT_NE(falling, nullptr);
  // The bound sits a little under the second that was run, since frames and physics steps do not
  // line up exactly.
  EXPECT_GT(falling->VertTimer, 0.9f);
  // Discards the lines logged so far, so that the exact match below sees just the re-entry.
  infoLines();
  player().EnterNewState(kFalling);
  EXPECT_THAT(infoLines(), ElementsAre("exiting falling state", "entering falling state"));
  // Looked up again because the machine lets go of a state it replaces, so the earlier pointer may
  // no longer be valid.
  falling = dynamic_cast<PlayerFalling_State*>(player().getStateMachine().current());
  EXPECT_EQ(falling->VertTimer, 0);
  EXPECT_EQ(player().lastState, "PlayerFalling_State");
}

TEST_F(PlayerStart, LastStateIsTheStateCurrentWhenTheChangeBegan) {
  player().EnterNewState(kIdle);
  EXPECT_EQ(player().lastState, "PlayerCinematic_State");
  player().EnterNewState(kFalling);
  EXPECT_EQ(player().lastState, "PlayerIdle_State");
}

// The first two fields are what the test sets on the player, the last two what must then be
// visible.
struct EffectCase {
  int shields;
  bool invulnerable;
  bool shieldShown;
  bool invulnerableShown;
};

class SetAnimations : public PlayFixture, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(SetAnimations, ShowsTheShieldAndInvulnerabilityEffects) {
  const EffectCase c = GetParam();
  stats().Shields = c.shields;
  player().hasInvulnerablePU = c.invulnerable;
  player().SetAnimations();
  EXPECT_EQ(obj("Player/Effects/Shield").active(), c.shieldShown);
  EXPECT_EQ(obj("Player/Effects/Invulnerable").active(), c.invulnerableShown);
}

// The cases cover neither effect, the shield alone, both, and invulnerability alone. The last has
// -1 shields, which must count as none: the shield stays hidden although the number is not zero.
INSTANTIATE_TEST_SUITE_P(Cases, SetAnimations,
                         ::testing::Values(EffectCase{0, false, false, false},
                                           EffectCase{1, false, true, false}, EffectCase{3, true, true, true},
                                           EffectCase{-1, true, false, true}));

TEST_F(PlayerStart, AnInvulnerablePlayerIgnoresContacts) {
  launch();
  player().isInvulnerable = true;
  Contact c;
  c.otherObject = &obj("WallX");
  // The contact is handed over directly, with only the other object filled in, so the gate is
  // tested without steering the player into a wall.
  player().onContact(c);
  EXPECT_TRUE(logged("Player is Invulnerable"));
  // Still the starting 3, so no bounce was spent; the empty last hit below shows that the wall was
  // not recorded either.
  EXPECT_EQ(stats().Bounciness, 3);
  EXPECT_EQ(player().getBounce().lastHitObject.get(), nullptr);
}

TEST_F(PlayerStart, TheDeadStateFreezesThePlayerAndPutsItsBouncinessAside) {
  launch();
  // Lets the fall build up, so that the zero velocity below is something the dead state brought
  // about.
  run(0.2f);
  player().EnterNewState(kDead);
  EXPECT_EQ(body().velocity(), Vec3(0));
  EXPECT_TRUE(body().isKinematic);
  EXPECT_FALSE(body().useGravity);
  EXPECT_TRUE(player().isInvulnerable);
  EXPECT_EQ(player().collider()->bounciness, 0);
  // Measured after the state is entered, so the second that follows shows that neither gravity nor
  // leftover speed moves the body.
  float y = player().object().position().y;
  run(1);
  EXPECT_FLOAT_EQ(player().object().position().y, y);
}

}  // namespace
}  // namespace bf::test
