// SPDX-License-Identifier: GPL-3.0-or-later
// The strip drawn for a trail: two vertices a point, widths from the trail, facing the camera.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/desktop/ModuleInterface.h"
#include "platform/desktop/TrailStrip.h"
#include "platform/render/Trail.h"

namespace bf {
namespace {

class TrailStripTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    loadJson(R"({"objects": [{"name": "Player", "components": [
      {"type": "Trail", "lifetime": 10, "width": 0.4, "endWidth": 0, "pointSpacing": 0.05}]}]})");
    trail = obj("Player").getComponent<Trail>();
    ASSERT_NE(trail, nullptr);
  }
  void moveTo(Vec3 p) {
    obj("Player").setPosition(p);
    engine->frame();
  }
  Trail* trail = nullptr;
};

TEST_F(TrailStripTest, TwoVerticesAPointFacingTheCamera) {
  for (int i = 1; i <= 4; ++i) moveTo(Vec3(0, -float(i), 0));
  std::vector<TrailVertex> strip;
  buildTrailStrip(desktopHost(), *trail, Vec3(0, 0, 20), strip);
  ASSERT_EQ(strip.size(), 2 * trail->points().size());
  // The newest point is at full width, across the fall (along x, since the camera looks along -z).
  const TrailVertex& l = strip[strip.size() - 2];
  const TrailVertex& r = strip.back();
  EXPECT_NEAR(glm::distance(l.position, r.position), 0.4f, 1e-4f);
  EXPECT_NEAR(std::abs(l.position.x - r.position.x), 0.4f, 1e-4f);
  EXPECT_NEAR(l.position.y, r.position.y, 1e-5f);
  // Older points are narrower and more see-through.
  EXPECT_LT(glm::distance(strip[0].position, strip[1].position), 0.4f);
  EXPECT_LT(strip[0].color.a, r.color.a);
}

TEST_F(TrailStripTest, ReachesTheObjectBetweenSamples) {
  moveTo(Vec3(0, -1, 0));
  moveTo(Vec3(0, -2, 0));
  size_t points = trail->points().size();
  obj("Player").setPosition(Vec3(0, -2.5f, 0));  // moved after the trail's last sample
  std::vector<TrailVertex> strip;
  buildTrailStrip(desktopHost(), *trail, Vec3(0, 0, 20), strip);
  ASSERT_EQ(strip.size(), 2 * (points + 1));
  EXPECT_NEAR(strip.back().position.y, -2.5f, 1e-5f);
}

TEST_F(TrailStripTest, NothingForAnEmptyTrail) {
  trail->Clear();
  std::vector<TrailVertex> strip;
  buildTrailStrip(desktopHost(), *trail, Vec3(0, 0, 20), strip);
  EXPECT_TRUE(strip.empty());
}

}  // namespace
}  // namespace bf
