// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/Screenshot.h"

#include <algorithm>
#include <cstring>

#include "platform/desktop/Gl.h"

namespace bf {

RgbaImage readBackBuffer(int width, int height) {
  RgbaImage img;
  img.width = std::max(width, 0);
  img.height = std::max(height, 0);
  img.pixels.assign(size_t(img.width) * size_t(img.height) * 4, 0);
  // A zero or negative size ends here, before any GL call.
  if (img.pixels.empty()) return img;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> bottomUp(img.pixels.size());
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  size_t row = size_t(width) * 4;
  // With height 3, image row 0 comes from GL row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(&img.pixels[size_t(y) * row], &bottomUp[size_t(height - 1 - y) * row], row);
  for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
  return img;
}

}  // namespace bf
