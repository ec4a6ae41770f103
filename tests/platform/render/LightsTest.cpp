// SPDX-License-Identifier: GPL-3.0-or-later
// Which lights a view uses: those whose range reaches the part of the plane in view, nearest first, a few at
// most.
#include "RenderFixture.h"
#include "platform/render/PointLight.h"

namespace bf::test {
namespace {

class LightsTest : public RenderFixture {
 protected:
  void SetUp() override {
    loadJson(R"({"objects": [
      {"name": "Far", "position": [0, 0, 5], "components": [{"type": "PointLight", "range": 40}]},
      {"name": "Near", "position": [2, -95, 5], "components": [{"type": "PointLight", "range": 10}]},
      {"name": "Edge", "position": [0, -130, 5], "components": [{"type": "PointLight", "range": 20}]},
      {"name": "Wide", "position": [-30, -100, 5], "components": [{"type": "PointLight", "range": 30}]},
      {"name": "Off", "active": false, "position": [0, -100, 5], "components": [{"type": "PointLight"}]}
    ]})");
  }
  std::vector<std::string> reaching(size_t max) {
    std::vector<const PointLight*> out{nullptr};
    render().lightsReaching(Vec2(0, -100), 15, max, out);
    std::vector<std::string> names;
    for (const PointLight* l : out) names.push_back(l->object().name());
    return names;
  }
};

TEST_F(LightsTest, TheLightsThatReachTheViewComeNearestFirstUpToTheLimit) {
  // Far is 100 away with a reach of 40 + 15; Edge is 30 away and reaches 35.
  EXPECT_EQ(reaching(8), (std::vector<std::string>{"Near", "Edge", "Wide"}));
  EXPECT_EQ(reaching(2), (std::vector<std::string>{"Near", "Edge"}));
  EXPECT_TRUE(reaching(0).empty());
}

}  // namespace
}  // namespace bf::test
