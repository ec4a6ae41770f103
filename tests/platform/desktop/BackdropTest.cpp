// SPDX-License-Identifier: GPL-3.0-or-later
// The background grid: where its lines fall, how they drift with the camera, and which are stronger.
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

}  // namespace
}  // namespace bf
