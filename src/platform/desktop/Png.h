// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PNG files of 8-bit RGBA images through libpng (screenshots, and reading them back in tests and tools).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace bf {

// Rows from the top, four bytes (r, g, b, a) a pixel, no padding.
struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  const uint8_t* at(int x, int y) const { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

Status writePng(const std::string& path, const RgbaImage& image);
Result<RgbaImage> readPng(const std::string& path);

}  // namespace bf
