// SPDX-License-Identifier: GPL-3.0-or-later
// The HUD's icons as coverage bitmaps: where they are solid, where they are open, and that mirrored icons
// come out mirrored.
#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/IconShapes.h"

namespace bf {
namespace {

std::vector<uint8_t> raster(ImageShape s, int px) {
  std::vector<uint8_t> out(size_t(px) * size_t(px), 7);
  rasterIcon(s, px, out.data(), px);
  return out;
}

TEST(IconShapes, OnlyTheHudShapesAreIcons) {
  for (ImageShape s :
       {ImageShape::Rect, ImageShape::Rounded, ImageShape::Circle, ImageShape::Ring, ImageShape::Triangle})
    EXPECT_FALSE(isIcon(s)) << int(s);
  for (ImageShape s : {ImageShape::ArrowLeft, ImageShape::Pause, ImageShape::Life, ImageShape::Skull})
    EXPECT_TRUE(isIcon(s)) << int(s);
}

struct Probe {
  ImageShape shape;
  Vec2 at;  // -1..1 across the icon, y down
  bool inside;
};

class IconProbe : public ::testing::TestWithParam<Probe> {};

TEST_P(IconProbe, InsideOrOutside) {
  const Probe& p = GetParam();
  EXPECT_EQ(iconDistance(p.shape, p.at) < 0, p.inside) << int(p.shape) << " at " << p.at.x << "," << p.at.y;
}

INSTANTIATE_TEST_SUITE_P(Icons, IconProbe,
                         ::testing::Values(Probe{ImageShape::Pause, {0.35f, 0}, true},      // a bar
                                           Probe{ImageShape::Pause, {0, 0}, false},         // the gap between
                                           Probe{ImageShape::ArrowLeft, {-0.7f, 0}, true},  // the head
                                           Probe{ImageShape::ArrowLeft, {0.7f, 0.5f}, false},
                                           Probe{ImageShape::Life, {0, 0}, true},
                                           Probe{ImageShape::Life, {0.9f, 0.9f}, false},
                                           Probe{ImageShape::Skull, {-0.28f, -0.12f}, false},  // an eye
                                           Probe{ImageShape::Skull, {0, -0.6f}, true},
                                           Probe{ImageShape::Break, {0, 0}, true},  // the crack
                                           Probe{ImageShape::Break, {0.4f, 0.4f}, false}));

TEST(IconShapes, EveryTexelIsWrittenAndEdgesAreSoft) {
  auto pause = raster(ImageShape::Pause, 32);
  bool soft = false;
  for (uint8_t v : pause) {
    EXPECT_NE(v, 7) << "every texel written";
    soft = soft || (v > 0 && v < 255);
  }
  EXPECT_TRUE(soft) << "antialiased edges";
}

TEST(IconShapes, MirroredArrowsComeOutMirrored) {
  const int px = 40;
  auto left = raster(ImageShape::ArrowLeft, px), right = raster(ImageShape::ArrowRight, px);
  int worst = 0;
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x)
      worst =
          std::max(worst, std::abs(int(left[size_t(y * px + x)]) - int(right[size_t(y * px + px - 1 - x)])));
  EXPECT_LE(worst, 1);
}

}  // namespace
}  // namespace bf
