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
// Over a section, the grid takes the section's accent at this strength instead of kLineColour.
constexpr float kAccentLine = 0.09f;

// The two other layers. Their rates (pixels per world unit of camera travel, in grid cells) put the blocks
// behind the grid (which moves at kGridParallax) and the streaks in front of it; the world itself passes at
// about 1.4 cells per unit. Each layer is a lattice of cells (in grid cells) holding at most one shape, its
// presence, size and place within the cell drawn from a hash of the cell, so that it never flickers and costs
// nothing to keep.
struct Layer {
  float rate;
  Vec2 cellSize;          // grid cells
  float chance;           // of a cell holding its shape
  Vec2 minSize, maxSize;  // grid cells
  float strength;         // share of the accent added to the background colour
};
constexpr Layer kLayers[2] = {
    {0.12f, {6, 8}, 0.6f, {1.5f, 3}, {4.5f, 7}, 0.05f},  // far blocks
    {0.7f, {2, 12}, 0.3f, {0.08f, 2}, {0.2f, 8}, 0.1f},  // near streaks
};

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

// A line's colour over the background `under`; `tint` is the line's own colour.
Color lineColour(const Color& under, Vec2 uv, bool major, Vec3 tint) {
  float n = nearMiddle(uv), v = vignette(uv);
  Vec3 c = tint * (0.35f + 0.65f * n);
  if (major) c += tint * (kMajorLineColour / kLineColour) * n;  // kMajorLineColour for the plain grid
  c *= v;
  return {under.r + c.x, under.g + c.y, under.b + c.z, 1};
}

// The lines across one axis: `along` is 0 for vertical lines (spaced in x), 1 for horizontal ones.
void gridLines(const BackgroundLook& look, Vec2 size, int along, std::vector<BackdropVertex>& out) {
  int across = 1 - along;
  float cell = look.cell, half = cell * kLineWidth * 0.5f;
  float offset = look.scroll[along];
  Color under = backdropColour(look);
  Vec3 tint = look.accent ? Vec3(look.accent->r, look.accent->g, look.accent->b) * kAccentLine : kLineColour;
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
      Color c0 = lineColour(under, point(at, t0) / size, major, tint),
            c1 = lineColour(under, point(at, t1) / size, major, tint);
      pushQuad(out, {{p[0], c0}, {p[1], c0}, {p[2], c1}, {p[3], c1}});
    }
  }
}

// A well-mixed 32-bit hash of a lattice cell and a layer.
uint32_t cellHash(long i, long j, int layer) {
  uint32_t h = uint32_t(i) * 0x9e3779b1u ^ uint32_t(j) * 0x85ebca77u ^ uint32_t(layer + 1) * 0xc2b2ae3du;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

// A number in [0, 1) from the hash's bits `shift` upwards.
float unit(uint32_t h, int shift) {
  return float((h >> shift) & 0xff) / 256.0f;
}

}  // namespace

std::optional<SectionColours> sectionColoursAt(const std::vector<SectionSpan>& sections, float y) {
  // World units over which one section's colours give way to the next's.
  constexpr float kSeam = 16;
  const SectionSpan* closest = nullptr;
  float closestInside = 0, weight = 0;
  glm::vec4 colour(0), accent(0);
  for (const SectionSpan& s : sections) {
    float inside = s.height * 0.5f - std::fabs(y - s.centre);  // below 0 outside its span
    if (!closest || inside > closestInside) closest = &s, closestInside = inside;
    float w = std::clamp(inside / kSeam + 0.5f, 0.0f, 1.0f);
    if (w <= 0) continue;
    const Color &c = s.colours.color, &a = s.colours.accent;
    colour += glm::vec4(c.r, c.g, c.b, c.a) * w;
    accent += glm::vec4(a.r, a.g, a.b, a.a) * w;
    weight += w;
  }
  if (!closest) return std::nullopt;
  if (weight <= 0) return closest->colours;
  colour /= weight;
  accent /= weight;
  return SectionColours{{colour.x, colour.y, colour.z, colour.w}, {accent.x, accent.y, accent.z, accent.w}};
}

void buildLayer(const BackgroundLook& look, int layer, int width, int height,
                std::vector<BackdropVertex>& out) {
  if (!look.accent || width <= 0 || height <= 0 || layer < 0 || layer > 1) return;
  const Layer& L = kLayers[layer];
  Vec2 cellPx = L.cellSize * look.cell;
  // Where the view's bottom left corner lies on the layer, pixels: the layer slides up as the camera falls.
  Vec2 origin = look.camera * (look.cell * L.rate);
  Color under = backdropColour(look);
  const Color& a = *look.accent;
  Color fill{under.r + a.r * L.strength, under.g + a.g * L.strength, under.b + a.b * L.strength, 1};
  long i0 = long(std::floor(origin.x / cellPx.x)) - 1,
       i1 = long(std::floor((origin.x + float(width)) / cellPx.x));
  long j0 = long(std::floor(origin.y / cellPx.y)) - 1,
       j1 = long(std::floor((origin.y + float(height)) / cellPx.y));
  for (long j = j0; j <= j1; ++j)
    for (long i = i0; i <= i1; ++i) {
      uint32_t h = cellHash(i, j, layer);
      if (unit(h, 0) >= L.chance) continue;
      Vec2 size = (L.minSize + (L.maxSize - L.minSize) * Vec2(unit(h, 8), unit(h, 16))) * look.cell;
      Vec2 room = glm::max(cellPx - size, Vec2(0));
      Vec2 corner =
          Vec2(float(i), float(j)) * cellPx + room * Vec2(unit(h, 24), unit(h * 0x2545f491u, 24)) - origin;
      if (corner.x > float(width) || corner.y > float(height) || corner.x + size.x < 0 ||
          corner.y + size.y < 0)
        continue;
      // Some far blocks are a shade brighter, so that the layer does not read as one flat colour.
      Color c = fill;
      if (layer == 0 && unit(h, 4) < 0.3f) c = {c.r + a.r * 0.02f, c.g + a.g * 0.02f, c.b + a.b * 0.02f, 1};
      pushQuad(
          out,
          {{corner, c}, {corner + Vec2(size.x, 0), c}, {corner + size, c}, {corner + Vec2(0, size.y), c}});
    }
}

BackgroundLook BackgroundLook::of(const Camera* camera, Vec3 cameraPos, int width,
                                  const std::optional<SectionColours>& section) {
  BackgroundLook b;
  b.color = camera ? camera->background : kNoCameraBackground;
  if (camera && section) {
    b.color = section->color;
    b.accent = section->accent;
  }
  b.camera = camera ? Vec2(cameraPos.x, cameraPos.y) : Vec2(0);
  b.cell = std::max(kGridCell * float(width) / 540.0f, 4.0f);
  // The grid drifts with the camera (one cell per world unit, slowed), so a fall is felt even on an empty
  // screen.
  Vec3 p = camera ? cameraPos : Vec3(0);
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

void Backdrop::draw(const BackgroundLook& look, int width, int height) {
  lines_.clear();
  buildLayer(look, 0, width, height, lines_);
  buildGridLines(look, width, height, grid_);
  lines_.insert(lines_.end(), grid_.begin(), grid_.end());
  buildLayer(look, 1, width, height, lines_);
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
