// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The glitch over a finished frame: the view is copied out of the back buffer and drawn back torn, split and
// scanlined. Its program is built the first time a glitch shows (most frames have none, and start-up is
// shorter without it).
#include <string>

#include "platform/desktop/Gl.h"
#include "platform/desktop/GlitchLook.h"

namespace bf {

class GlitchPass {
 public:
  // Builds the program when first asked; fails, and goes on failing, when the driver cannot build it.
  Status ready();
  // Redraws the view (`w` x `h` pixels at `x`, `y`, origin bottom left) of the bound back buffer with `look`.
  void draw(int x, int y, int w, int h, const GlitchLook& look);

 private:
  gl::Program program_;
  struct {
    GLint size, slice, split, blockChance, blockShift, scanlines, flicker, invert;
  } u_{};
  std::string error_;
  gl::VertexArray vao_;
  gl::Texture copy_;
  int w_ = 0, h_ = 0;
};

}  // namespace bf
