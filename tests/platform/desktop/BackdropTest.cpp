// SPDX-License-Identifier: GPL-3.0-or-later
// The background: where the grid's lines fall, how they drift with the camera, and which are stronger; the
// section's colours the view takes, and the layers that drift past at their own rates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/desktop/Backdrop.h"

namespace bf {
namespace {

// Centre and brightness (sum of colour over the line) of every vertical line, keyed by its x rounded.
std::map<int, float> verticalLines(const BackgroundLook& look, int w, int h) {
  std::vector<BackdropVertex> v;
  buildGridLines(look, w, h, v);
  std::map<int, float> lines;
  for (size_t q = 0; q + 6 <= v.size(); q += 6) {
    float x0 = v[q].pos.x, x1 = v[q + 1].pos.x;
    if (std::fabs(v[q].pos.y - v[q + 1].pos.y) > 1e-3f) continue;  // a horizontal line's piece
    const Color& c = v[q].color;
    lines[int(std::lround((x0 + x1) * 0.5f))] += c.r + c.g + c.b;
  }
  return lines;
}

TEST(Backdrop, LinesSitOnWholeCellsAndDriftWithTheScroll) {
  BackgroundLook look;
  look.cell = 20;
  auto still = verticalLines(look, 200, 400);
  for (int x : {0, 20, 100, 200}) EXPECT_TRUE(still.count(x)) << x;
  EXPECT_FALSE(still.count(10));
  look.scroll = Vec2(5, 0);
  auto moved = verticalLines(look, 200, 400);
  for (int x : {15, 95, 195}) EXPECT_TRUE(moved.count(x)) << x;
  EXPECT_FALSE(moved.count(20));
}

TEST(Backdrop, EveryFourthLineIsStronger) {
  BackgroundLook look;
  look.cell = 20;
  auto lines = verticalLines(look, 400, 400);
  // 160 and 240 are whole multiples of four cells: brighter than 180 and 220, though those lie nearer the
  // middle, where lines are brightest.
  EXPECT_GT(lines[160], lines[180]);
  EXPECT_GT(lines[240], lines[220]);
  EXPECT_FLOAT_EQ(lines[180], lines[220]);
}

TEST(Backdrop, AnEmptyViewHasNoGridAndTheColourFollowsTheCamera) {
  BackgroundLook look;
  std::vector<BackdropVertex> v(3);
  buildGridLines(look, 0, 100, v);
  EXPECT_TRUE(v.empty());
  look.color = Color{0.1f, 0.0f, 0.0f, 1};
  Color dark = backdropColour(look);
  look.color = Color{0.3f, 0.0f, 0.0f, 1};
  EXPECT_GT(backdropColour(look).r, dark.r);
  EXPECT_EQ(backdropColour(look).a, 1.0f);
}

// Each case: the camera's height over two sections, Boot (y 0 to -420, red 0.1) and Net (y -420 to -840, red
// 0.3), and the red it sees; the seam blends over 16 units.
TEST(Backdrop, TheViewTakesTheColoursOfTheSectionItIsIn) {
  std::vector<SectionSpan> sections = {{-210, 420, {{0.1f, 0, 0, 1}, {0, 1, 1, 1}}},
                                       {-630, 420, {{0.3f, 0, 0, 1}, {0, 1, 0, 1}}}};
  struct Case {
    float y, red;
  } cases[] = {{-100, 0.1f}, {-700, 0.3f}, {-420, 0.2f}, {-412, 0.1f},
               {-428, 0.3f}, {50, 0.1f},   {-2000, 0.3f}};
  for (const Case& c : cases) {
    auto seen = sectionColoursAt(sections, c.y);
    ASSERT_TRUE(seen) << c.y;
    EXPECT_NEAR(seen->color.r, c.red, 1e-4f) << c.y;
  }
  EXPECT_FALSE(sectionColoursAt({}, 0));
}

// Triangles' lowest y, keyed by their lowest x: where a layer's shapes are.
std::map<int, float> shapes(const BackgroundLook& look, int layer) {
  std::vector<BackdropVertex> v;
  buildLayer(look, layer, 540, 960, v);
  std::map<int, float> out;
  for (size_t q = 0; q + 6 <= v.size(); q += 6) out[int(std::lround(v[q].pos.x * 8))] = v[q].pos.y;
  return out;
}

TEST(Backdrop, LayersDriftPastAtTheirOwnRatesAndOnlyOverASection) {
  BackgroundLook look;
  std::vector<BackdropVertex> v;
  buildLayer(look, 0, 540, 960, v);
  EXPECT_TRUE(v.empty()) << "no section, no layers";

  look.accent = Color{0, 1, 1, 1};
  look.camera = Vec2(0, -100);
  auto far = shapes(look, 0), nearer = shapes(look, 1);
  ASSERT_FALSE(far.empty());
  ASSERT_FALSE(nearer.empty());
  EXPECT_EQ(shapes(look, 0), far) << "the same place, the same pattern";

  // One world unit further down: every shape moves up, the near ones further than the far ones.
  look.camera.y -= 1;
  auto rise = [](const std::map<int, float>& before, const std::map<int, float>& after) {
    for (const auto& [x, y] : before)
      if (auto it = after.find(x); it != after.end()) return it->second - y;
    return 0.0f;
  };
  float farRise = rise(far, shapes(look, 0)), nearRise = rise(nearer, shapes(look, 1));
  EXPECT_GT(farRise, 0);
  EXPECT_GT(nearRise, 2 * farRise);

  // Every shape is darker than a wall could be: the accent at a small share over the background.
  buildLayer(look, 1, 540, 960, v);
  for (const BackdropVertex& p : v) EXPECT_LT(std::max({p.color.r, p.color.g, p.color.b}), 0.3f);
}

}  // namespace
}  // namespace bf
