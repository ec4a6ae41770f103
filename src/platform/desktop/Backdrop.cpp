// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/Backdrop.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/Object.h"
#include "platform/desktop/Shaders.h"
#include "platform/render/Camera.h"

namespace bf {

namespace {

// The colour behind everything when no camera is drawing.
constexpr Color kNoCameraBackground{0.02f, 0.02f, 0.05f, 1};
// Grid cell in pixels of a 540-wide view, how fast the grid scrolls against the camera, and how wide its
// lines are (share of a cell).
constexpr float kGridCell = 27.0f;
constexpr float kGridParallax = 0.35f;
constexpr float kLineWidth = 0.09f;
constexpr Vec3 kLineColour{0.03f, 0.07f, 0.12f};
constexpr Vec3 kMajorLineColour{0.02f, 0.05f, 0.09f};  // added on every fourth line
// Pieces of each grid line, so that it fades towards the edges of the view.
constexpr int kLinePieces = 3;

float vignette(Vec2 uv) {
  Vec2 d = uv - Vec2(0.5f);
  return 1.0f - 0.45f * glm::dot(d, d);
}

// 1 in the middle of the view, 0 towards its edges: where the grid is strongest.
float nearMiddle(Vec2 uv) {
  Vec2 c = (uv - Vec2(0.5f)) * Vec2(1.2f, 0.9f);
  return 1.0f - std::clamp(glm::dot(c, c) * 2.2f, 0.0f, 1.0f);
}

void pushQuad(std::vector<BackdropVertex>& out, const BackdropVertex (&q)[4]) {
  for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(q[k]);
}

// A line's colour over the background `under`.
Color lineColour(const Color& under, Vec2 uv, bool major) {
  float n = nearMiddle(uv), v = vignette(uv);
  Vec3 c = kLineColour * (0.35f + 0.65f * n);
  if (major) c += kMajorLineColour * n;
  c *= v;
  return {under.r + c.x, under.g + c.y, under.b + c.z, 1};
}

// The lines across one axis: `along` is 0 for vertical lines (spaced in x), 1 for horizontal ones.
void gridLines(const BackgroundLook& look, Vec2 size, int along, std::vector<BackdropVertex>& out) {
  int across = 1 - along;
  float cell = look.cell, half = cell * kLineWidth * 0.5f;
  float offset = look.scroll[along];
  Color under = backdropColour(look);
  // Lines sit where (pixel + scroll) is a whole number of cells.
  long first = long(std::floor((-half + offset) / cell)),
       last = long(std::ceil((size[along] + half + offset) / cell));
  for (long k = first; k <= last; ++k) {
    float at = float(k) * cell - offset;
    bool major = ((k % 4) + 4) % 4 == 0;
    for (int piece = 0; piece < kLinePieces; ++piece) {
      float t0 = size[across] * float(piece) / kLinePieces,
            t1 = size[across] * float(piece + 1) / kLinePieces;
      auto point = [&](float a, float t) {
        Vec2 p;
        p[along] = a;
        p[across] = t;
        return p;
      };
      Vec2 p[4] = {point(at - half, t0), point(at + half, t0), point(at + half, t1), point(at - half, t1)};
      Color c0 = lineColour(under, point(at, t0) / size, major),
            c1 = lineColour(under, point(at, t1) / size, major);
      pushQuad(out, {{p[0], c0}, {p[1], c0}, {p[2], c1}, {p[3], c1}});
    }
  }
}

}  // namespace

BackgroundLook BackgroundLook::of(const Camera* camera, int width) {
  BackgroundLook b;
  b.color = camera ? camera->background : kNoCameraBackground;
  b.cell = std::max(kGridCell * float(width) / 540.0f, 4.0f);
  // The grid drifts with the camera (one cell per world unit, slowed), so a fall is felt even on an empty
  // screen.
  Vec3 p = camera ? camera->object().position() : Vec3(0);
  b.scroll = Vec2(p.x, p.y) * (b.cell * kGridParallax);
  return b;
}

Color backdropColour(const BackgroundLook& look) {
  const Color& c = look.color;
  return {c.r * 1.05f + 0.005f, c.g * 1.05f + 0.006f, c.b * 1.05f + 0.015f, 1};
}

void buildGridLines(const BackgroundLook& look, int width, int height, std::vector<BackdropVertex>& lines) {
  lines.clear();
  if (width <= 0 || height <= 0) return;
  Vec2 size{float(width), float(height)};
  gridLines(look, size, 0, lines);
  gridLines(look, size, 1, lines);
}

Result<Backdrop> Backdrop::create() {
  auto program = gl::buildProgram("backdrop", shaders::kBackdropVertex, shaders::kVertexColourFragment);
  if (!program) return Error{program.error()};
  Backdrop b;
  b.program_ = std::move(*program);
  b.view_ = glGetUniformLocation(b.program_.id(), "uView");
  b.vao_ = gl::makeVertexArray();
  b.buffer_ = gl::makeBuffer();
  glBindVertexArray(b.vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, b.buffer_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(BackdropVertex),
                        reinterpret_cast<const void*>(offsetof(BackdropVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BackdropVertex),
                        reinterpret_cast<const void*>(offsetof(BackdropVertex, color)));
  glBindVertexArray(0);
  return b;
}

void Backdrop::drawGrid(const BackgroundLook& look, int width, int height) {
  buildGridLines(look, width, height, lines_);
  if (lines_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(program_.id());
  glUniform2f(view_, float(width), float(height));
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lines_.size() * sizeof(BackdropVertex)), lines_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(lines_.size()));
}

}  // namespace bf
