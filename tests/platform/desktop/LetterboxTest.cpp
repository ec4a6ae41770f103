// SPDX-License-Identifier: GPL-3.0-or-later
// Fitting the portrait reference screen into windows of any shape, and mapping window points back onto it;
// the size a window opens at to fit the screen.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/desktop/Letterbox.h"
#include "platform/desktop/Window.h"

namespace bf {
namespace {

struct FitCase {
  const char* what;
  int w, h;
  PixelRect view;
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.what;
}

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFit, LargestCentredPortraitView) {
  const auto& c = GetParam();
  Letterbox box(c.w, c.h);
  EXPECT_EQ(box.view(), c.view) << c.what;
  // The view keeps the reference's shape to within a pixel and stays inside the window.
  EXPECT_NEAR(float(box.view().w) / float(box.view().h), 1080.0f / 1920.0f, 1.0f / float(box.view().h));
  EXPECT_GE(box.view().x, 0);
  EXPECT_LE(box.view().x + box.view().w, c.w);
  EXPECT_GE(box.view().y, 0);
  EXPECT_LE(box.view().y + box.view().h, c.h);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxFit,
    ::testing::Values(FitCase{"the default window", 540, 960, {0, 0, 540, 960}},
                      FitCase{"the reference itself", 1080, 1920, {0, 0, 1080, 1920}},
                      FitCase{"a landscape monitor: bars left and right", 1920, 1080, {656, 0, 608, 1080}},
                      FitCase{"a square window", 1000, 1000, {218, 0, 563, 1000}},
                      FitCase{"a tall phone: bars above and below", 540, 1200, {0, 120, 540, 960}},
                      FitCase{"an odd size", 541, 961, {0, 0, 541, 961}}));

TEST(Letterbox, EmptyWindowGivesEmptyViewAndNoHits) {
  for (auto [w, h] : {std::pair{0, 0}, {0, 960}, {540, -1}}) {
    Letterbox box(w, h);
    EXPECT_EQ(box.view().w, 0);
    EXPECT_EQ(box.view().h, 0);
    Vec2 p = box.toReference(Vec2(10, 10));
    EXPECT_TRUE(p.x < 0 || p.y < 0) << w << "x" << h;
  }
}

TEST(Letterbox, WindowPointsMapOntoTheReferenceScreen) {
  Letterbox box(1920, 1080);  // view 608 wide at x 656
  Vec2 topLeft = box.toReference(Vec2(656, 0));
  EXPECT_NEAR(topLeft.x, 0, 1e-3);
  EXPECT_NEAR(topLeft.y, 0, 1e-3);
  Vec2 centre = box.toReference(Vec2(656 + 304, 540));
  EXPECT_NEAR(centre.x, 540, 2);
  EXPECT_NEAR(centre.y, 960, 2);
  // A point on a bar lies outside the reference screen, so no widget is hit there.
  EXPECT_LT(box.toReference(Vec2(100, 540)).x, 0);
  EXPECT_GT(box.toReference(Vec2(1800, 540)).x, 1080);
}

TEST(Letterbox, GlBottomOfTheView) {
  Letterbox box(540, 1200);  // view 960 tall at y 120
  EXPECT_EQ(box.viewBottomY(), 120);
  EXPECT_FLOAT_EQ(box.scale(), 0.5f);
}

// A desktop screen gets a landscape window of most of its height, with room for the side panels; a tall
// screen the portrait window it always had.
TEST(FitWindow, LandscapeOnAWideScreenPortraitOnATallOne) {
  struct Case {
    const char* what;
    int usableW, usableH;
    int w, h;
  } cases[] = {
      {"a laptop's screen", 1366, 768, 1159, 652},
      {"a full HD screen less a panel", 1920, 1040, 1571, 884},
      {"a narrow wide screen: the width caps it", 1000, 900, 950, 765},
      {"a screen turned upright", 1080, 1920, 972, 1728},
      {"a tiny one keeps the smallest size", 200, 100, 320, 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WindowSize fit = fitWindow(c.usableW, c.usableH);
    EXPECT_EQ(fit.width, c.w);
    EXPECT_EQ(fit.height, c.h);
  }
}

}  // namespace
}  // namespace bf
