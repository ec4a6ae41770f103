// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG icons an install ships are committed; they must be, pixel for pixel, what the game's icon code
// draws.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameIcon.h"

namespace bf {
namespace {

TEST(DistIcons, EveryCommittedSizeIsWhatTheIconCodeDraws) {
  const std::filesystem::path dir = std::string(BITFALL_SOURCE_DIR) + "/dist/icons";
  int sizes = 0;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const std::string file =
        (dir / (std::to_string(size) + "x" + std::to_string(size)) / "apps/bitfall.png").string();
    auto shipped = readPng(file);
    ASSERT_TRUE(shipped) << shipped.error();
    RgbaImage drawn = drawGameIcon(size);
    ASSERT_EQ(shipped.value().width, drawn.width) << file;
    ASSERT_EQ(shipped.value().height, drawn.height) << file;
    EXPECT_TRUE(shipped.value().pixels == drawn.pixels)
        << file
        << " is not what the icon code draws now: write the icons again (see tests/dist/CMakeLists.txt)";
    ++sizes;
  }
  // No size left behind in the folder without being checked.
  int folders = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) folders += entry.is_directory();
  EXPECT_EQ(folders, sizes);
}

}  // namespace
}  // namespace bf
