// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/GlitchPass.h"

#include "platform/desktop/Shaders.h"

namespace bf {

Status GlitchPass::ready() {
  if (program_) return {};
  // A failed build is remembered, so the driver is not made to compile the shader again on every
  // call.
  if (!error_.empty()) return Status::fail(error_);
  auto program = gl::buildProgram("glitch", shaders::kFullscreenVertex, shaders::kGlitchFragment);
  if (!program) {
    error_ = program.error();
    return Status::fail(error_);
  }
  program_ = std::move(*program);
  GLuint g = program_.id();
  u_ = {glGetUniformLocation(g, "uSize"),       glGetUniformLocation(g, "uSlice"),
        glGetUniformLocation(g, "uSplit"),      glGetUniformLocation(g, "uBlockChance"),
        glGetUniformLocation(g, "uBlockShift"), glGetUniformLocation(g, "uScanlines"),
        glGetUniformLocation(g, "uFlicker"),    glGetUniformLocation(g, "uInvert")};
  vao_ = gl::makeVertexArray();
  copy_ = gl::makeTexture();
  return {};
}

void GlitchPass::draw(int x, int y, int w, int h, const GlitchLook& look) {
  if (!program_ || w <= 0 || h <= 0) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, copy_.id());
  if (w != w_ || h != h_) {
    w_ = w;
    h_ = h;
    // The back buffer has no alpha, and OpenGL ES (WebGL) refuses a copy into a texture that has more
    // channels than its source.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  glReadBuffer(GL_BACK);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, w, h);

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glViewport(x, y, w, h);
  glUseProgram(program_.id());
  glUniform2f(u_.size, float(w), float(h));
  glUniform1f(u_.slice, look.slice);
  glUniform1f(u_.split, look.split);
  glUniform1f(u_.blockChance, look.blockChance);
  glUniform1f(u_.blockShift, look.blockShift);
  glUniform1f(u_.scanlines, look.scanlines);
  glUniform1f(u_.flicker, look.flicker);
  glUniform1f(u_.invert, look.invert);
  glBindVertexArray(vao_.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace bf
