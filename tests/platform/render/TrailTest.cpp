// SPDX-License-Identifier: GPL-3.0-or-later
// Trails: recent positions with a lifetime, and a fresh start after Clear or a switch off and on (so that a
// teleport draws no streak).
#include "RenderFixture.h"
#include "platform/core/Event.h"
#include "platform/render/Trail.h"

namespace bf::test {
namespace {

class TrailTest : public RenderFixture {
 protected:
  void SetUp() override {
    loadJson(R"({"objects": [{"name": "Ball", "components": [
      {"type": "Trail", "lifetime": 0.5, "width": 0.4, "endWidth": 0.1, "pointSpacing": 0.1,
       "material": "Test/Cyan"}]}]})");
  }
  Trail& trail() { return comp<Trail>("Ball"); }
  // Moves the ball down by `step` each frame for `n` frames.
  void fall(int n, float step) {
    for (int i = 0; i < n; ++i) {
      obj("Ball").setPosition(obj("Ball").position() - Vec3(0, step, 0));
      engine->frame();
    }
  }
};

TEST_F(TrailTest, RecordsMovesOfAtLeastTheMinimumDistance) {
  ASSERT_EQ(trail().points().size(), 1u);  // where it started
  fall(10, 0.06f);  // less than the minimum distance per frame: one point every second frame
  EXPECT_EQ(trail().points().size(), 6u);
  EXPECT_NEAR(trail().points().back().position.y, -0.6f, 1e-5f);
  fall(1, 0);
  EXPECT_EQ(trail().points().size(), 6u);
}

TEST_F(TrailTest, PointsExpireAfterTheirLifetimeOfGameTime) {
  fall(6, 1);  // 6 frames of 1/60 s, well within 0.5 s
  EXPECT_EQ(trail().points().size(), 7u);
  frames(31);  // over 0.5 s standing still: only the place it stands at is left, recorded afresh
  ASSERT_EQ(trail().points().size(), 1u);
  EXPECT_EQ(trail().points().front().position, obj("Ball").position());
  EXPECT_LT(trail().ageOf(trail().points().front()), 0.1f);
  // Slow motion keeps points longer in real time: 0.75 s of real time is 0.375 s of game time.
  engine->time().setTimeScale(0.5f);
  fall(1, 1);
  frames(44);
  EXPECT_EQ(trail().points().size(), 2u);
  frames(20);
  EXPECT_EQ(trail().points().size(), 1u);
}

TEST_F(TrailTest, ClearAndSwitchingOffStartFresh) {
  fall(5, 1);
  ASSERT_GT(trail().points().size(), 1u);
  ASSERT_EQ(callOperation(obj("Ball"), "Trail", "Clear", nullptr), "");
  EXPECT_TRUE(trail().points().empty());

  // The respawn pattern: off, teleport, on. The ribbon must start at the new place.
  fall(5, 1);
  trail().setEnabled(false);
  EXPECT_TRUE(trail().points().empty());
  obj("Ball").setPosition(Vec3(0, 100, 0));
  trail().setEnabled(true);
  engine->frame();
  ASSERT_EQ(trail().points().size(), 1u);
  EXPECT_FLOAT_EQ(trail().points().front().position.y, 100);
  EXPECT_EQ(render().trails().size(), 1u);
}

TEST_F(TrailTest, WidthAndColourFadeTowardsTheTail) {
  EXPECT_FLOAT_EQ(trail().widthAt(0), 0.4f);
  EXPECT_FLOAT_EQ(trail().widthAt(0.25f), 0.25f);
  EXPECT_FLOAT_EQ(trail().widthAt(9), 0.1f);
  EXPECT_FLOAT_EQ(trail().colorAt(0).a, 1);
  EXPECT_FLOAT_EQ(trail().colorAt(0.25f).a, 0.5f);
  EXPECT_FLOAT_EQ(trail().colorAt(0.5f).a, 0);
  EXPECT_EQ(trail().emission(), (Color{0, 1, 2, 1}));
}

TEST_F(TrailTest, LongTrailsKeepTheNewestPoints) {
  trail().lifetime = 1000;
  fall(int(Trail::kMaxPoints) + 50, 1);
  ASSERT_EQ(trail().points().size(), Trail::kMaxPoints);
  EXPECT_FLOAT_EQ(trail().points().back().position.y, obj("Ball").position().y);
}

}  // namespace
}  // namespace bf::test
