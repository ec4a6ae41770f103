// SPDX-License-Identifier: GPL-3.0-or-later
// The screen glitch: its strength over its real-time life, overlapping glitches, reduced flashing, and the
// scene binding that starts one; the shake of the view and its absence with reduced flashing.
#include <glm/geometric.hpp>

#include <algorithm>

#include "RenderFixture.h"
#include "platform/core/Event.h"
#include "platform/render/ScreenEffects.h"

namespace bf::test {
namespace {

class ScreenEffectsTest : public RenderFixture {
 protected:
  ScreenEffects& fx() { return engine->system<ScreenEffects>(); }
  // Runs frames of exactly 1/64 s, so that times add up without rounding.
  void run(float seconds) {
    for (int i = 0; i < int(seconds * 64 + 0.5f); ++i) engine->frame(1 / 64.0f);
  }
};

TEST_F(ScreenEffectsTest, HoldsThenFadesOverRealTime) {
  engine->time().setTimeScale(0.05f);  // slow motion does not stretch it
  fx().glitch(1, 0.8f);
  struct Point {
    float at, strength;
  } curve[] = {{0, 0.8f}, {0.25f, 0.8f}, {0.5f, 0.8f}, {0.75f, 0.4f}, {1, 0}, {2, 0}};
  float now = 0;
  for (const auto& p : curve) {
    run(p.at - now);
    now = p.at;
    EXPECT_NEAR(fx().glitchStrength(), p.strength, 1e-5f) << "at " << p.at;
  }
  EXPECT_FALSE(fx().glitching());
}

TEST_F(ScreenEffectsTest, OverlapKeepsTheStrongerPeakAndTheLaterEnd) {
  fx().glitch(1, 0.9f);
  run(0.25f);
  fx().glitch(0.2f, 0.3f);  // weaker and shorter: changes neither
  EXPECT_NEAR(fx().glitchStrength(), 0.9f, 1e-5f);
  run(0.5f);
  EXPECT_TRUE(fx().glitching());
  EXPECT_GT(fx().glitchStrength(), 0.3f);
  fx().glitch(2, 1.5f);  // stronger than 1 counts as 1, and lasts longer
  EXPECT_FLOAT_EQ(fx().glitchStrength(), 1);
  EXPECT_FLOAT_EQ(fx().glitchTime(), 0);
  run(1.5f);
  EXPECT_TRUE(fx().glitching());
}

TEST_F(ScreenEffectsTest, ReducedFlashingTonesItDown) {
  fx().setReducedFlashing(true);
  fx().glitch(1, 1);
  EXPECT_FLOAT_EQ(fx().glitchStrength(), ScreenEffects::kReducedFlashingFactor);
  fx().setReducedFlashing(false);
  EXPECT_FLOAT_EQ(fx().glitchStrength(), 1);
}

TEST_F(ScreenEffectsTest, NothingForNoTimeOrNoStrength) {
  fx().glitch(0, 1);
  fx().glitch(1, 0);
  fx().glitch(-1, 1);
  EXPECT_FALSE(fx().glitching());
  EXPECT_EQ(fx().glitchStrength(), 0);
}

TEST_F(ScreenEffectsTest, SceneBindingStartsOne) {
  loadJson(R"({"objects": [{"name": "Fx", "components": [
    {"type": "ScreenGlitch", "duration": 0.5, "strength": 0.6}]}]})");
  ASSERT_EQ(callOperation(obj("Fx"), "ScreenGlitch", "Play", nullptr), "");
  EXPECT_FLOAT_EQ(fx().glitchStrength(), 0.6f);
  run(0.5f);
  EXPECT_FALSE(fx().glitching());
}

TEST_F(ScreenEffectsTest, AShakeJoltsTheViewThenDiesAwayInRealTime) {
  engine->time().setTimeScale(0.05f);
  fx().shake(0.5f, 0.4f);
  run(1 / 64.0f);
  ASSERT_TRUE(fx().shaking());
  float early = 0;
  for (int i = 0; i < 8; ++i) {
    run(1 / 64.0f);
    early = std::max(early, glm::length(fx().shakeOffset()));
  }
  EXPECT_GT(early, 0.05f);
  EXPECT_LE(early, 0.4f * 1.3f);
  fx().shake(0.1f, 0.05f);  // a weaker one while it runs changes nothing
  run(0.5f);
  EXPECT_FALSE(fx().shaking());
  EXPECT_EQ(fx().shakeOffset(), Vec2(0));
}

TEST_F(ScreenEffectsTest, ReducedFlashingAllowsNoShake) {
  fx().setReducedFlashing(true);
  fx().shake(1, 1);
  run(0.1f);
  EXPECT_FALSE(fx().shaking());
  EXPECT_EQ(fx().shakeOffset(), Vec2(0));
  // Turned on in the middle of one, the view is still at once.
  fx().setReducedFlashing(false);
  fx().shake(1, 1);
  run(0.1f);
  ASSERT_NE(fx().shakeOffset(), Vec2(0));
  fx().setReducedFlashing(true);
  run(1 / 64.0f);
  EXPECT_EQ(fx().shakeOffset(), Vec2(0));
}

}  // namespace
}  // namespace bf::test
