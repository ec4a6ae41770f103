// SPDX-License-Identifier: GPL-3.0-or-later
// The real window under Xvfb: the demo scenes come up drawn (a screenshot that is neither blank nor one flat
// colour), and the failures a player can meet end the run with one clear line.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "EngineFixture.h"
#include "platform/desktop/Png.h"

namespace bf {
namespace {

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string d; std::getline(dirs, d, ':');)
    if (!d.empty() && std::filesystem::exists(d + "/" + program)) return true;
  return false;
}

struct RunResult {
  int exitCode = -1;
  std::string output;
};

// Runs the desktop runner (under a fresh Xvfb when asked) with `args`; stdout and stderr together.
// Without xvfb the run has no display, or `silentDisplay` named as one that nothing answers on.
RunResult runner(const std::string& args, bool xvfb, const test::TempDir& dir,
                 const std::string& silentDisplay = "") {
  std::string log = dir.str() + "/run.log";
  // Tests run side by side: each looks for a free display from a number of its own, so that two never race
  // for the same one. A run that never ends would hang the suite: it is cut after a minute.
  std::string display = std::to_string(100 + ::getpid() % 800);
  std::string cmd =
      std::string(xvfb                    ? "xvfb-run -a -n " + display + " -s \"-screen 0 1280x1024x24\" "
                  : silentDisplay.empty() ? "env -u DISPLAY -u WAYLAND_DISPLAY "
                                          : "env -u WAYLAND_DISPLAY DISPLAY=" + silentDisplay + " ") +
      "timeout 60 " + DESKTOP_RUNNER + " --no-sound --data-dir " + dir.str() + "/data " + args + " > " + log +
      " 2>&1";
  int status = std::system(cmd.c_str());
  RunResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(log);
  r.output.assign(std::istreambuf_iterator<char>(in), {});
  return r;
}

struct Picture {
  size_t colours = 0;
  double meanLuma = 0, lumaSpread = 0, brightShare = 0;
};

Picture measure(const RgbaImage& img) {
  Picture p;
  std::set<uint32_t> colours;
  double sum = 0, sq = 0;
  size_t bright = 0, n = size_t(img.width) * size_t(img.height);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* px = img.at(x, y);
      colours.insert(uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2]);
      double l = 0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2];
      sum += l;
      sq += l * l;
      if (l > 150) ++bright;
    }
  p.colours = colours.size();
  p.meanLuma = sum / double(n);
  p.lumaSpread = std::sqrt(std::max(0.0, sq / double(n) - p.meanLuma * p.meanLuma));
  p.brightShare = double(bright) / double(n);
  return p;
}

class WindowSmoke : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
  }
};

TEST_P(WindowSmoke, SceneComesUpDrawn) {
  test::TempDir dir;
  std::string shot = dir.str() + "/shot.png";
  RunResult r = runner(std::string("--scene ") + GetParam() + " --screenshot " + shot + " --after-frames 30",
                       true, dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto img = readPng(shot);
  ASSERT_TRUE(img.ok()) << img.error() << "\n" << r.output;
  EXPECT_EQ(img->width, 540);
  EXPECT_EQ(img->height, 960);
  Picture p = measure(*img);
  // Not blank: a dark screen, but with neon on it. Not uniform: many colours, and light and dark parts.
  EXPECT_GT(p.brightShare, 0.01) << "mean luma " << p.meanLuma;
  EXPECT_LT(p.brightShare, 0.6) << "the background should stay dark";
  EXPECT_GT(p.colours, 1000u);
  EXPECT_GT(p.lumaSpread, 15.0);
}

INSTANTIATE_TEST_SUITE_P(DemoScenes, WindowSmoke, ::testing::Values("Demo", "DemoWidgets"));

// A window of another shape: the portrait view is centred and drawn, the room beside it shows the same dark
// background and grid, never black bars, and the glitch stays inside the view.
TEST_F(WindowSmoke, ALandscapeWindowShowsTheBackgroundBesideTheView) {
  test::TempDir dir;
  std::string shot = dir.str() + "/shot.png";
  RunResult r =
      runner("--scene Demo --size 900x700 --glitch --screenshot " + shot + " --after-frames 20", true, dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto img = readPng(shot);
  ASSERT_TRUE(img.ok()) << img.error() << "\n" << r.output;
  ASSERT_EQ(img->width, 900);
  // 700 tall holds a view 393.75 wide: about 253 pixels of room each side.
  struct Column {
    size_t lit = 0;
    int brightest = 0;
  };
  auto column = [&](int x) {
    Column c;
    for (int y = 0; y < img->height; ++y) {
      const uint8_t* px = img->at(x, y);
      if (px[0] || px[1] || px[2]) ++c.lit;
      c.brightest = std::max({c.brightest, int(px[0]), int(px[1]), int(px[2])});
    }
    return c;
  };
  for (int x : {0, 100, 250, 651, 899}) {
    Column c = column(x);
    EXPECT_EQ(c.lit, size_t(img->height)) << "column " << x << " is the background, not a black bar";
    EXPECT_LT(c.brightest, 64) << "column " << x << ": nothing of the view, nor of its glitch, spills there";
  }
  size_t middle = 0;
  for (int x = 260; x < 640; x += 20) middle += column(x).lit;
  EXPECT_GT(middle, size_t(19 * 700 * 9 / 10)) << "the view is drawn (the background is never pure black)";
}

TEST_F(WindowSmoke, UnknownSceneEndsTheRunWithOneLine) {
  test::TempDir dir;
  RunResult r = runner("--scene NoSuchScene", true, dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("bitfall: the start scene does not load: no scene \"NoSuchScene\""),
            std::string::npos)
      << r.output;
}

// No display at all, and one named that does not answer (a virtual display not up yet, or gone): each says
// which it was.
TEST(WindowWithoutDisplay, SaysSoAndEndsWithCodeTwo) {
  const std::string silent = ":" + std::to_string(950 + ::getpid() % 40);  // no test starts one up there
  const struct {
    std::string display, says;
  } cases[] = {
      {"", "bitfall: cannot open a window: no display found (DISPLAY is not set)"},
      {silent,
       "bitfall: cannot open a window: no display found (DISPLAY \"" + silent + "\" does not answer)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    test::TempDir dir;
    RunResult r = runner("--scene Demo", false, dir, c.display);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace bf
