// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/IconShapes.h"

#include <algorithm>
#include <cmath>

namespace bf {

namespace {

float box(Vec2 p, Vec2 b) {
  Vec2 q = glm::abs(p) - b;
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f);
}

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
    nearest = std::min(nearest, glm::dot(q, q));
    side = std::min(side, s * cross(v[i], e[i]));
  }
  return -std::sqrt(nearest) * (side > 0 ? 1.0f : side < 0 ? -1.0f : 0.0f);
}

float heart(Vec2 p) {
  p.y = -p.y * 1.1f + 0.55f;
  p.x = std::fabs(p.x);
  if (p.y + p.x > 1.0f) return glm::length(p - Vec2(0.25f, 0.75f)) - std::sqrt(2.0f) / 4.0f;
  Vec2 a = p - Vec2(0.0f, 1.0f), b = p - Vec2(0.5f * std::max(p.x + p.y, 0.0f));
  float d = std::sqrt(std::min(glm::dot(a, a), glm::dot(b, b)));
  return p.x > p.y ? d : p.x < p.y ? -d : 0.0f;
}

}  // namespace

bool isIcon(ImageShape shape) {
  return int(shape) >= int(ImageShape::ArrowLeft);
}

float iconDistance(ImageShape shape, Vec2 p) {
  switch (shape) {
    case ImageShape::ArrowLeft:
      return std::min(triangle(p, {-0.85f, 0}, {0, -0.7f}, {0, 0.7f}),
                      box(p - Vec2(0.4f, 0), {0.45f, 0.18f}));
    case ImageShape::ArrowRight:
      return std::min(triangle(p, {0.85f, 0}, {0, 0.7f}, {0, -0.7f}), box(p + Vec2(0.4f, 0), {0.45f, 0.18f}));
    case ImageShape::ArrowDown:
      return std::min(triangle(p, {0, 0.85f}, {-0.7f, 0}, {0.7f, 0}), box(p + Vec2(0, 0.4f), {0.18f, 0.45f}));
    case ImageShape::Pause:
      return std::min(box(p - Vec2(0.35f, 0), {0.17f, 0.75f}), box(p + Vec2(0.35f, 0), {0.17f, 0.75f})) -
             0.05f;
    case ImageShape::Bounce: {
      float ball = glm::length(p - Vec2(0, -0.35f)) - 0.38f;
      float floorLine = box(p - Vec2(0, 0.72f), {0.8f, 0.08f});
      float arcs = std::min(segment(p, {-0.75f, 0.35f}, {-0.35f, -0.05f}, 0.07f),
                            segment(p, {0.75f, 0.35f}, {0.35f, -0.05f}, 0.07f));
      return std::min({ball, floorLine, arcs});
    }
    case ImageShape::Break: {
      float frame = std::fabs(box(p, Vec2(0.72f))) - 0.09f;
      float crack = std::min({segment(p, {-0.15f, -0.8f}, {0.12f, -0.2f}, 0.07f),
                              segment(p, {0.12f, -0.2f}, {-0.12f, 0.2f}, 0.07f),
                              segment(p, {-0.12f, 0.2f}, {0.15f, 0.8f}, 0.07f)});
      return std::min(frame, crack);
    }
    case ImageShape::Life:
      return heart(p * 0.9f);
    case ImageShape::Glitch: {
      float bars =
          std::min({box(p - Vec2(-0.15f, -0.55f), {0.6f, 0.14f}), box(p - Vec2(0.2f, 0), {0.6f, 0.14f}),
                    box(p - Vec2(-0.05f, 0.55f), {0.6f, 0.14f})});
      float bits =
          std::min(box(p - Vec2(0.72f, -0.55f), {0.09f, 0.14f}), box(p - Vec2(-0.62f, 0), {0.09f, 0.14f}));
      return std::min(bars, bits);
    }
    case ImageShape::Skull: {
      float head =
          std::min(glm::length(p - Vec2(0, -0.15f)) - 0.72f, box(p - Vec2(0, 0.55f), {0.38f, 0.3f}) - 0.05f);
      float eyes = std::min(glm::length(p - Vec2(-0.28f, -0.12f)) - 0.18f,
                            glm::length(p - Vec2(0.28f, -0.12f)) - 0.18f);
      float teeth =
          std::min(box(p - Vec2(-0.13f, 0.68f), {0.04f, 0.2f}), box(p - Vec2(0.13f, 0.68f), {0.04f, 0.2f}));
      return std::max(head, -std::min(eyes, teeth));
    }
    default:
      return box(p, Vec2(1));
  }
}

void rasterIcon(ImageShape shape, int pixels, uint8_t* out, int stride) {
  if (pixels <= 0) return;
  float half = float(pixels) * 0.5f;
  for (int y = 0; y < pixels; ++y)
    for (int x = 0; x < pixels; ++x) {
      Vec2 p((float(x) + 0.5f) / half - 1.0f, (float(y) + 0.5f) / half - 1.0f);
      float coverage = std::clamp(0.5f - iconDistance(shape, p) * half, 0.0f, 1.0f);
      out[size_t(y) * size_t(stride) + size_t(x)] = uint8_t(std::lround(coverage * 255.0f));
    }
}

}  // namespace bf
