// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/IconShapes.h"

#include <algorithm>
#include <cmath>

namespace bf {

namespace {

// Distance to a box centred on the origin with half extents `b`. The first term counts outside,
// the second inside: for b = (1, 1), p = (2, 0) gives 1 + 0 = 1 and p = (0.5, 0) gives 0 - 0.5 =
// -0.5.
float box(Vec2 p, Vec2 b) {
  Vec2 q = glm::abs(p) - b;
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f);
}

// A line with round ends and half width `w`. `a` and `b` must differ, or the projection divides by
// zero.
float segment(Vec2 p, Vec2 a, Vec2 b, float w) {
  Vec2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - w;
}

float cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

float triangle(Vec2 p, Vec2 p0, Vec2 p1, Vec2 p2) {
  Vec2 e[3] = {p1 - p0, p2 - p1, p0 - p2}, v[3] = {p - p0, p - p1, p - p2};
  // Which way round the corners go, so that "inside" is the same side of every edge.
  float turn = cross(e[0], e[2]);
  float s = turn > 0 ? 1.0f : turn < 0 ? -1.0f : 0.0f;
  float nearest = 1e30f, side = 1e30f;
  for (int i = 0; i < 3; ++i) {
    Vec2 q = v[i] - e[i] * std::clamp(glm::dot(v[i], e[i]) / glm::dot(e[i], e[i]), 0.0f, 1.0f);
    // Squared distances are compared, so one square root at the end is enough.
    nearest = std::min(nearest, glm::dot(q, q));
    // Positive only while the point is on the inner side of every edge so far; a single edge with
    // the point outside makes the minimum negative.
    side = std::min(side, s * cross(v[i], e[i]));
  }
  return -std::sqrt(nearest) * (side > 0 ? 1.0f : side < 0 ? -1.0f : 0.0f);
}

float heart(Vec2 p) {
  // Flips y, as the heart is built with y up and its tip at the origin: an incoming y of 0.5
  // becomes 0.
  p.y = -p.y * 1.1f + 0.55f;
  p.x = std::fabs(p.x);
  // Beyond this diagonal the nearest outline is the round lobe, a circle about (0.25, 0.75).
  if (p.y + p.x > 1.0f) return glm::length(p - Vec2(0.25f, 0.75f)) - std::sqrt(2.0f) / 4.0f;
  Vec2 a = p - Vec2(0.0f, 1.0f), b = p - Vec2(0.5f * std::max(p.x + p.y, 0.0f));
  float d = std::sqrt(std::min(glm::dot(a, a), glm::dot(b, b)));
  return p.x > p.y ? d : p.x < p.y ? -d : 0.0f;
}

}  // namespace

float iconDistance(const Icon& icon, Vec2 p) {
  float added = 1e30f, cut = 1e30f;
  for (const IconPart& part : icon.parts) {
    const float* v = part.v;
    float d = 0;
    switch (part.kind) {
      case IconPart::Box:
        d = box(p - Vec2(v[0], v[1]), {v[2], v[3]});
        break;
      case IconPart::Circle:
        d = glm::length(p - Vec2(v[0], v[1])) - v[2];
        break;
      case IconPart::Segment:
        d = segment(p, {v[0], v[1]}, {v[2], v[3]}, 0);
        break;
      case IconPart::Triangle:
        d = triangle(p, {v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]});
        break;
      case IconPart::Heart:
        d = heart(p * v[0]);
        break;
    }
    // Rounded first, so that an outline follows the rounded edge (a pill's outline, not a blob).
    if (part.round > 0) d -= part.round;
    if (part.outline > 0) d = std::fabs(d) - part.outline;
    (part.cut ? cut : added) = std::min(part.cut ? cut : added, d);
  }
  return std::max(added, -cut);
}

void rasterIcon(const Icon& icon, int pixels, uint8_t* out, int stride) {
  if (pixels <= 0) return;
  float half = float(pixels) * 0.5f;
  for (int y = 0; y < pixels; ++y)
    for (int x = 0; x < pixels; ++x) {
      Vec2 p((float(x) + 0.5f) / half - 1.0f, (float(y) + 0.5f) / half - 1.0f);
      float coverage = std::clamp(0.5f - iconDistance(icon, p) * half, 0.0f, 1.0f);
      out[size_t(y) * size_t(stride) + size_t(x)] = uint8_t(std::lround(coverage * 255.0f));
    }
}

}  // namespace bf
