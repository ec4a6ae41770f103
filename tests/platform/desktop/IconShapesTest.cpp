// SPDX-License-Identifier: GPL-3.0-or-later
// The game's icons (assets/ui/icons.json) as coverage bitmaps: where they are solid, where they are open, and
// that mirrored icons come out mirrored.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/desktop/IconShapes.h"

namespace bf {
namespace {

const Icon& gameIcon(const char* name) {
  static const IconSet set = IconSet::load(std::string(BITFALL_ASSETS_DIR) + "/ui/icons.json").value();
  const Icon* icon = set.find(name);
  if (!icon) throw std::runtime_error(std::string("no icon ") + name);
  return *icon;
}

std::vector<uint8_t> raster(const char* name, int px) {
  std::vector<uint8_t> out(size_t(px) * size_t(px), 7);
  rasterIcon(gameIcon(name), px, out.data(), px);
  return out;
}

struct Probe {
  const char* shape;
  Vec2 at;  // -1..1 across the icon, y down
  bool inside;
};

class IconProbe : public ::testing::TestWithParam<Probe> {};

TEST_P(IconProbe, InsideOrOutside) {
  const Probe& p = GetParam();
  EXPECT_EQ(iconDistance(gameIcon(p.shape), p.at) < 0, p.inside)
      << p.shape << " at " << p.at.x << "," << p.at.y;
}

INSTANTIATE_TEST_SUITE_P(
    Icons, IconProbe,
    ::testing::Values(Probe{"pause", {0.35f, 0}, true},      // a bar
                      Probe{"pause", {0, 0}, false},         // the gap between
                      Probe{"arrowLeft", {-0.7f, 0}, true},  // the head
                      Probe{"arrowLeft", {0.7f, 0.5f}, false}, Probe{"life", {0, 0}, true},
                      Probe{"life", {0.9f, 0.9f}, false}, Probe{"skull", {-0.28f, -0.12f}, false},  // an eye
                      Probe{"skull", {0, -0.6f}, true}, Probe{"break", {0, 0}, true},          // the crack
                      Probe{"break", {0.4f, 0.4f}, false}, Probe{"shield", {0, 0.76f}, true},  // the ring
                      Probe{"shield", {0, 0.45f}, false},
                      Probe{"switch", {-0.42f, -0.42f}, true},  // the track's edge
                      Probe{"switch", {-0.42f, 0}, false},      // inside the track
                      Probe{"switch", {0.42f, 0}, true},        // the knob
                      Probe{"spikes", {0, -0.3f}, true},        // a tooth
                      Probe{"spikes", {-0.3f, -0.3f}, false},   // between two
                      Probe{"star", {0, -0.8f}, true}, Probe{"star", {0.5f, 0.5f}, false},
                      Probe{"slowArea", {0, 0}, true},  // a bar
                      Probe{"slowArea", {0, 0.19f}, false}));

TEST(IconShapes, EveryTexelIsWrittenAndEdgesAreSoft) {
  auto pause = raster("pause", 32);
  bool soft = false;
  for (uint8_t v : pause) {
    EXPECT_NE(v, 7) << "every texel written";
    soft = soft || (v > 0 && v < 255);
  }
  EXPECT_TRUE(soft) << "antialiased edges";
}

TEST(IconShapes, MirroredArrowsComeOutMirrored) {
  const int px = 40;
  auto left = raster("arrowLeft", px), right = raster("arrowRight", px);
  int worst = 0;
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x)
      worst =
          std::max(worst, std::abs(int(left[size_t(y * px + x)]) - int(right[size_t(y * px + px - 1 - x)])));
  EXPECT_LE(worst, 1);
}

// A part's "round" grows it, "outline" leaves a band around its edge, "cut" takes it out of the rest.
TEST(IconShapes, PartsGrowOutlineAndCut) {
  Icon ring{0, "ring", {{IconPart::Circle, {0, 0, 0.5f}, 0, 0.1f, false}}};
  EXPECT_GT(iconDistance(ring, {0, 0}), 0) << "the middle of an outline is open";
  EXPECT_LT(iconDistance(ring, {0.5f, 0}), 0);
  Icon grown{0, "grown", {{IconPart::Box, {0, 0, 0.5f, 0.5f}, 0.2f, 0, false}}};
  EXPECT_LT(iconDistance(grown, {0.65f, 0}), 0);
  // Both: the band follows the grown edge and the middle stays open, however thin the part.
  Icon pill{0, "pill", {{IconPart::Segment, {-0.4f, 0, 0.4f, 0}, 0.4f, 0.05f, false}}};
  EXPECT_GT(iconDistance(pill, {0, 0}), 0);
  EXPECT_LT(iconDistance(pill, {0, 0.4f}), 0);
  EXPECT_LT(iconDistance(pill, {0.8f, 0}), 0);
  Icon holed{0, "holed", {{IconPart::Box, {0, 0, 0.8f, 0.8f}}, {IconPart::Circle, {0, 0, 0.3f}, 0, 0, true}}};
  EXPECT_GT(iconDistance(holed, {0, 0}), 0);
  EXPECT_LT(iconDistance(holed, {0.6f, 0}), 0);
}

}  // namespace
}  // namespace bf
