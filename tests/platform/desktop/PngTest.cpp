// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files: what is written reads back the same, and failures name the file.
#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixture.h"
#include "platform/desktop/Png.h"

namespace bf {
namespace {

// Each channel follows its own rule, so swapped axes or channels, or a lost alpha, change the
// bytes. At 37 by 5 nothing wraps: red ends at 36 * 7 = 252, green at 4 * 13 = 52, and alpha falls
// from 255 to 219.
RgbaImage gradient(int w, int h) {
  RgbaImage img{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
      p[0] = uint8_t(x * 7), p[1] = uint8_t(y * 13), p[2] = uint8_t(x ^ y), p[3] = uint8_t(255 - x);
    }
  return img;
}

TEST(Png, WhatIsWrittenReadsBackTheSame) {
  test::TempDir dir;
  std::string file = dir.str() + "/shot.png";
  RgbaImage img = gradient(37, 5);  // an odd width: no row padding may creep in
  ASSERT_TRUE(writePng(file, img).ok());
  auto back = readPng(file);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back->width, 37);
  EXPECT_EQ(back->height, 5);
  EXPECT_EQ(back->pixels, img.pixels);
  // Green depends on the row alone: 2 * 13 = 26.
  EXPECT_EQ(back->at(3, 2)[1], uint8_t(26)) << "rows from the top";
}

TEST(Png, FailuresNameTheFile) {
  test::TempDir dir;
  std::string missingFolder = dir.str() + "/no/such/folder/shot.png";
  Status s = writePng(missingFolder, gradient(4, 4));
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find(missingFolder), std::string::npos) << s.error();

  RgbaImage wrong = gradient(4, 4);
  // 63 bytes remain where 4 * 4 * 4 = 64 are needed; the write has to fail, not read past the end.
  wrong.pixels.pop_back();
  Status bad = writePng(dir.str() + "/bad.png", wrong);
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.error().find("bad.png"), std::string::npos) << bad.error();

  std::string text = dir.str() + "/not.png";
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // readPng opens the file.
  std::ofstream(text) << "not a picture";
  for (const std::string& f : {text, dir.str() + "/absent.png"}) {
    auto r = readPng(f);
    ASSERT_FALSE(r.ok()) << f;
    EXPECT_NE(r.error().find(f), std::string::npos) << r.error();
  }
}

}  // namespace
}  // namespace bf
