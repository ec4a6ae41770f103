// SPDX-License-Identifier: GPL-3.0-or-later
// The game's player controllers, one per shape, driven through a run as the player's states drive them: the
// right look for each state, the shape hidden and its pieces shown only while dead, and nothing left to warn.
#include "AnimFixture.h"
#include "platform/render/MeshRenderer.h"

namespace bf::test {
namespace {

class PlayerControllers : public AnimFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  PlayerControllers() : AnimFixture(BITFALL_ASSETS_DIR) {}
  void SetUp() override {
    std::string shape = GetParam();
    loadJson(R"({"objects": [{"name": "Player", "tag": "Player", "components": [
        {"type": "Animator", "controller": "Animations/Player/)" +
             shape + "Player/" + shape + R"(PlayerAnimController"}],
      "children": [
        {"name": ")" +
             shape + R"(", "components": [{"type": "MeshRenderer", "material": "Player/)" + shape + R"("}],
         "children": [{"name": "Highlight"}]},
        {"name": ")" +
             shape + R"(Death", "active": false, "children": [{"name": "Piece1"}, {"name": "Piece2"}]}
      ]}]})");
  }
  Object& shapeObj() { return obj(std::string("Player/") + GetParam()); }
  Object& pieces() { return obj(std::string("Player/") + GetParam() + "Death"); }
  // One state change of the player, then a few frames of it.
  void step(const std::function<void(Animator&)>& change) {
    change(anim("Player"));
    frames(20);
  }
};

TEST_P(PlayerControllers, HasTheParametersThePlayerSets) {
  const auto& c = *anim("Player").controller();
  struct Want {
    const char* name;
    bf::ParamType type;
  } wants[] = {{"Idle", bf::ParamType::Trigger},   {"Falling", bf::ParamType::Trigger},
               {"Flying", bf::ParamType::Trigger}, {"IsGlitch", bf::ParamType::Bool},
               {"isPaused", bf::ParamType::Bool},  {"isDead", bf::ParamType::Bool}};
  for (const auto& w : wants) {
    int i = c.parameterIndex(w.name);
    ASSERT_GE(i, 0) << w.name;
    EXPECT_EQ(c.parameters[size_t(i)].type, w.type) << w.name;
  }
}

TEST_P(PlayerControllers, FollowsARunThroughEveryState) {
  Animator& a = anim("Player");
  Color rest = shapeObj().getComponent<MeshRenderer>()->color();
  auto check = [&](const char* state, bool dead) {
    EXPECT_EQ(a.currentStateName(), state);
    EXPECT_EQ(shapeObj().active(), !dead) << state;
    EXPECT_EQ(pieces().active(), dead) << state;
  };
  // Cinematic, then Idle: the trigger "Idle" both times.
  step([](Animator& x) { x.FireTrigger("Idle"); });
  check("Idle", false);
  step([](Animator& x) { x.FireTrigger("Idle"); });
  check("Idle", false);
  EXPECT_FALSE(a.BoolParameter("Idle"));
  // Launch.
  step([](Animator& x) { x.FireTrigger("Falling"); });
  check("Falling", false);
  // A glitch from Falling, and its end.
  step([](Animator& x) {
    x.SetBoolParameter("IsGlitch", true);
    x.FireTrigger("Flying");
  });
  check("Glitch", false);
  step([](Animator& x) {
    x.SetBoolParameter("IsGlitch", false);
    x.FireTrigger("Falling");
  });
  check("Falling", false);
  EXPECT_EQ(shapeObj().getComponent<MeshRenderer>()->color(), rest);  // the flicker is undone
  // The keyboard glitch from Stunned sets only "Flying".
  step([](Animator& x) { x.FireTrigger("Flying"); });
  check("Flying", false);
  step([](Animator& x) { x.FireTrigger("Falling"); });
  // Pause and resume into Falling, into Stunned (no trigger) and into Idle.
  step([](Animator& x) { x.SetBoolParameter("isPaused", true); });
  check("Paused", false);
  step([](Animator& x) {
    x.SetBoolParameter("isPaused", false);
    x.FireTrigger("Falling");
  });
  check("Falling", false);
  step([](Animator& x) { x.SetBoolParameter("isPaused", true); });
  step([](Animator& x) { x.SetBoolParameter("isPaused", false); });
  check("Falling", false);
  // Death and respawn in Idle.
  step([](Animator& x) { x.SetBoolParameter("isDead", true); });
  check("Dead", true);
  step([](Animator& x) {
    x.SetBoolParameter("isDead", false);
    x.FireTrigger("Idle");
  });
  check("Idle", false);
  step([](Animator& x) { x.SetBoolParameter("isPaused", true); });
  step([](Animator& x) {
    x.SetBoolParameter("isPaused", false);
    x.FireTrigger("Idle");
  });
  check("Idle", false);
  EXPECT_EQ(shapeObj().getComponent<MeshRenderer>()->color(), rest);
  EXPECT_EQ(linesWith("", LogLevel::Warning), 0);
  EXPECT_EQ(linesWith("", LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryShape, PlayerControllers, ::testing::Values("Sphere", "Capsule", "Cube"));

}  // namespace
}  // namespace bf::test
