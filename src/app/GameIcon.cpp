// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GameIcon.h"

#include <algorithm>
#include <cmath>

namespace bf {

namespace {

struct Rgba {
  float r, g, b, a;
};

// Signed distances in icon units (0 to 1 across), negative inside.
float roundedSquare(float x, float y, float half, float radius) {
  float qx = std::abs(x - 0.5f) - half + radius, qy = std::abs(y - 0.5f) - half + radius;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}
float circle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}
float box(float x, float y, float x0, float y0, float x1, float y1) {
  float dx = std::max(x0 - x, x - x1), dy = std::max(y0 - y, y - y1);
  return std::max(dx, dy);
}

// Straight alpha "over": `c` with `coverage` laid on `dst`.
void over(Rgba& dst, Rgba c, float coverage) {
  float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  float outA = a + dst.a * (1 - a);
  if (outA <= 0) return;
  dst.r = (c.r * a + dst.r * dst.a * (1 - a)) / outA;
  dst.g = (c.g * a + dst.g * dst.a * (1 - a)) / outA;
  dst.b = (c.b * a + dst.b * dst.a * (1 - a)) / outA;
  dst.a = outA;
}

Rgba pixel(float x, float y, float pixelSize) {
  auto cover = [&](float d) { return std::clamp(0.5f - d / pixelSize, 0.0f, 1.0f); };
  const Rgba ink{0.02f, 0.02f, 0.07f, 1}, wall{0.55f, 0.16f, 1.0f, 1}, cyan{0.0f, 0.96f, 1.0f, 1},
      magenta{1.0f, 0.17f, 0.84f, 1}, white{0.9f, 1.0f, 1.0f, 1};
  Rgba out{0, 0, 0, 0};
  float tile = roundedSquare(x, y, 0.47f, 0.16f);
  over(out, ink, cover(tile));
  if (tile > 0) return out;
  // The shaft's walls, with a soft glow.
  for (float wx : {0.2f, 0.8f}) {
    float d = box(x, y, wx - 0.02f, 0.08f, wx + 0.02f, 0.92f);
    over(out, {wall.r, wall.g, wall.b, 0.35f}, std::exp(-std::max(d, 0.0f) * 30));
    over(out, wall, cover(d));
  }
  // The glitch: a magenta ghost of the shape a little to the right, and torn bands across it.
  const float cx = 0.5f, cy = 0.63f, r = 0.15f;
  over(out, {magenta.r, magenta.g, magenta.b, 0.85f}, cover(circle(x, y, cx + 0.045f, cy, r)));
  over(out, {magenta.r, magenta.g, magenta.b, 0.9f}, cover(box(x, y, 0.3f, 0.44f, 0.62f, 0.47f)));
  // The trail above the shape, tapering and fading upward.
  if (y < cy && y > 0.12f) {
    float t = (cy - y) / (cy - 0.12f);
    float half = r * (1 - t) * 0.8f;
    float d = std::abs(x - cx) - half;
    over(out, {cyan.r, cyan.g, cyan.b, 0.75f * (1 - t)}, cover(d));
  }
  // The shape: a halo, the body, a white-hot core.
  float body = circle(x, y, cx, cy, r);
  over(out, {cyan.r, cyan.g, cyan.b, 0.5f}, std::exp(-std::max(body, 0.0f) * 22));
  over(out, cyan, cover(body));
  float core = circle(x, y, cx - 0.03f, cy - 0.03f, r * 0.45f);
  over(out, {white.r, white.g, white.b, 0.9f},
       cover(core) * 0.9f + std::exp(-std::max(core, 0.0f) * 25) * 0.3f);
  // A torn slice: the band below the shape's middle shifted left, in cyan.
  float slice = box(x, y, 0.3f, 0.69f, 0.56f, 0.715f);
  over(out, cyan, cover(slice));
  // The tile's rim.
  over(out, {cyan.r, cyan.g, cyan.b, 0.6f}, cover(std::abs(tile + 0.012f) - 0.006f));
  return out;
}

}  // namespace

RgbaImage drawGameIcon(int size) {
  RgbaImage img;
  img.width = img.height = size;
  img.pixels.resize(size_t(size) * size_t(size) * 4);
  const float px = 1.0f / float(size);
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) {
      // Four samples a pixel keep the small sizes crisp.
      Rgba sum{0, 0, 0, 0};
      for (float oy : {0.25f, 0.75f})
        for (float ox : {0.25f, 0.75f}) {
          Rgba p = pixel((float(i) + ox) * px, (float(j) + oy) * px, px);
          sum.r += p.r * p.a;
          sum.g += p.g * p.a;
          sum.b += p.b * p.a;
          sum.a += p.a;
        }
      uint8_t* o = &img.pixels[(size_t(j) * size_t(size) + size_t(i)) * 4];
      float a = sum.a / 4;
      auto channel = [&](float premul) {
        return uint8_t(std::lround(std::clamp(a > 0 ? premul / sum.a : 0, 0.0f, 1.0f) * 255));
      };
      o[0] = channel(sum.r);
      o[1] = channel(sum.g);
      o[2] = channel(sum.b);
      o[3] = uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
    }
  return img;
}

}  // namespace bf
