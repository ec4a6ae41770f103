// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/RunFingerprint.h"

#include <cmath>
#include <cstdio>

#include "attributes/PointsSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"

namespace bf {
namespace {

class Fnv {
 public:
  void bytes(const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 1099511628211ull;
  }
  void number(long long v) { bytes(&v, sizeof v); }
  void rounded(float v) { number(std::llround(double(v) * 1e4)); }
  uint64_t h = 1469598103934665603ull;
};

}  // namespace

uint64_t playerFingerprint(Player& player) {
  Fnv f;
  Vec3 p = player.object().position(), v = player.velocity();
  for (float x : {p.x, p.y, p.z, v.x, v.y, v.z}) f.rounded(x);
  f.bytes(player.curState.data(), player.curState.size());
  f.number(player.CheckPoint);
  f.number(player.BrokenObjects);
  if (player.points) f.number(player.points->PointsEarnedThisRun);
  return f.h;
}

uint64_t runFingerprint(Engine& engine) {
  Fnv f;
  for (Body* b : engine.findAll<Body>()) {
    Vec3 p = b->object().position(), v = b->velocity();
    for (float x : {p.x, p.y, p.z, v.x, v.y, v.z}) f.rounded(x);
  }
  // What can be touched is what plays: objects with no collider (the HUD, hints, effects, a ghost) are left
  // out of the count, so that what is only shown never moves the fingerprint.
  f.number((long long)engine.findAll<Collider>().size());
  if (Player* player = engine.findFirst<Player>()) f.number((long long)playerFingerprint(*player));
  return f.h;
}

std::string fingerprintText(uint64_t h) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

}  // namespace bf
