// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/Feedback.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Format.h"
#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenEffects.h"

namespace bf::feedback {

namespace {

constexpr Color kSparkWhite{1, 0.97f, 0.85f, 1};
constexpr Color kHurtRed{1, 0.15f, 0.3f, 1};
constexpr Color kGainColour{0.75f, 1, 0.45f, 1};

// The colour a surface shines in: its emission where it has one, else its own colour, brightened towards
// white so that sparks read against the surface they leave.
Color shineOf(const Object* o) {
  const MeshRenderer* r = o ? o->getComponent<MeshRenderer>() : nullptr;
  if (!r) return kSparkWhite;
  Color e = r->emission(), c = r->color();
  Color base = std::max({e.r, e.g, e.b}) > 0.05f ? e : c;
  auto lift = [](float v) { return std::min(1.0f, 0.45f + 0.75f * v); };
  return {lift(base.r), lift(base.g), lift(base.b), 1};
}

Particles& specks(Engine& engine) {
  return engine.system<RenderSystem>().particles();
}

}  // namespace

void contact(Engine& engine, Vec3 at, Vec3 normal, const Object* surface) {
  Particles::Burst b;
  b.at = at;
  b.direction = normal;
  b.count = 12;
  b.size = 0.3f;
  b.color = shineOf(surface);
  specks(engine).burst(b, engine.cosmeticRandom());
  b.count = 4;  // a few white-hot ones among them
  b.color = kSparkWhite;
  b.speed = 8;
  specks(engine).burst(b, engine.cosmeticRandom());
}

void broke(Engine& engine, const Object& breakable, Color color) {
  Vec3 centre = breakable.position();
  float half = std::max(breakable.localScale().x * 0.5f, 0.5f);
  Color c{std::min(1.0f, color.r), std::min(1.0f, color.g), std::min(1.0f, color.b), 1};
  Particles::Burst b;
  b.spread = 1;
  b.speed = 5;
  b.lifetime = 0.7f;
  b.size = 0.26f;
  b.gravity = 9;
  b.count = 6;
  b.color = c;
  // Bursts along the surface, so the whole of it flies apart.
  for (float x : {-0.8f, -0.4f, 0.0f, 0.4f, 0.8f}) {
    b.at = centre + Vec3(x * half, 0, 0);
    b.direction = Vec3(x, -1, 0);
    specks(engine).burst(b, engine.cosmeticRandom());
  }
}

void hurt(Engine& engine, Vec3 at) {
  engine.system<ScreenEffects>().shake(kHurtShakeSeconds, kHurtShake);
  Particles::Burst b;
  b.at = at;
  b.spread = 1;
  b.count = 14;
  b.speed = 7;
  b.color = kHurtRed;
  specks(engine).burst(b, engine.cosmeticRandom());
}

void died(Engine& engine, Vec3 at, Color color) {
  engine.system<ScreenEffects>().shake(kDeathShakeSeconds, kDeathShake);
  Particles::Burst b;
  b.at = at;
  b.spread = 1;
  b.count = 28;
  b.speed = 10;
  b.lifetime = 0.8f;
  b.size = 0.24f;
  b.gravity = 6;
  b.color = color;
  for (Vec3 way : {Vec3(0, 1, 0), Vec3(0, -1, 0)}) {
    b.direction = way;
    specks(engine).burst(b, engine.cosmeticRandom());
  }
}

void pointsWon(Engine& engine, Vec3 at, int points) {
  if (points <= 0) return;
  engine.system<RenderSystem>().floatingTexts().add(u"+" + toU16(std::to_string(points)),
                                                    at + Vec3(0.6f, 0.4f, 0), kGainColour);
}

}  // namespace bf::feedback
