// SPDX-License-Identifier: GPL-3.0-or-later
// Time of one physics step (0.02 s) in the two loads the game puts on the world:
//  - Shatter: 10 static walls and 1,280 small dynamic boxes released at once (ten breakables of 128 pieces
//    breaking together), timed over the second of falling that the pieces live for. Target: under 2 ms.
//  - PlayerInCourse: the player's sphere falling and bouncing alone among 500 static colliders. Target: under
//    0.05 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace bf;

constexpr float kStep = 0.02f;

std::unique_ptr<Engine> makeEngine() {
  EngineConfig cfg;
  cfg.dataDir = BF_BENCH_DIR;
  auto e = std::make_unique<Engine>(cfg);
  e->log().setConsole(false);
  return e;
}

void wall(Engine& e, Vec3 pos, Vec3 size) {
  Object& o = e.createObject("Wall");
  o.setPosition(pos);
  o.addComponent<BoxCollider>().size = size;
}

// Ten breakable surfaces down a shaft, each a panel of 16 × 8 pieces of 0.25 with a wall below it, all broken
// at once: every piece released with the downward push a breaking surface gives its pieces. The pieces of one
// breakable share a collision group, as the game's breakables give them.
void shatterScene(Engine& e) {
  for (int panel = 0; panel < 10; ++panel) {
    float top = -8.0f * float(panel);
    wall(e, {0, top - 4, 0}, {6, 0.2f, 2});
    for (int i = 0; i < 128; ++i) {
      Object& piece = e.createObject("Piece");
      piece.setPosition({-1.875f + 0.25f * float(i % 16), top + 0.25f * float(i / 16), 0});
      piece.addComponent<BoxCollider>().size = Vec3(0.25f);
      Body& b = piece.addComponent<Body>();
      b.mass = 0.1f;
      b.collisionGroup = panel + 1;
      b.addImpulse({0, -1, 0});
    }
  }
  e.frame(0);
}

void Shatter(benchmark::State& state) {
  auto engine = makeEngine();
  shatterScene(*engine);
  PhysicsWorld* world = &engine->system<PhysicsWorld>();
  int n = 0;
  for (auto _ : state) {
    world->physicsStep(kStep);
    if (++n == 50) {
      state.PauseTiming();
      engine = makeEngine();
      shatterScene(*engine);
      world = &engine->system<PhysicsWorld>();
      n = 0;
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = double(world->bodyCount());
}
BENCHMARK(Shatter)->Unit(benchmark::kMillisecond);

// A course of 500 statics: two side walls of 100 blocks each, 250 ledges and 50 triggers down a shaft 500
// deep.
void courseScene(Engine& e) {
  for (int i = 0; i < 100; ++i) {
    wall(e, {-6, -5.0f * float(i), 0}, {1, 5, 4});
    wall(e, {6, -5.0f * float(i), 0}, {1, 5, 4});
  }
  for (int i = 0; i < 250; ++i) wall(e, {(i % 2 ? 3.0f : -3.0f), -2.0f * float(i) - 1, 0}, {3, 0.3f, 4});
  for (int i = 0; i < 50; ++i) {
    Object& t = e.createObject("Checkpoint");
    t.setPosition({0, -10.0f * float(i) - 5, 0});
    auto& c = t.addComponent<BoxCollider>();
    c.size = {12, 0.5f, 4};
    c.isTrigger = true;
  }
  Object& player = e.createObject("Player");
  player.setPosition({0, 2, 0});
  auto& s = player.addComponent<SphereCollider>();
  s.radius = 0.5f;
  s.bounciness = 0.8f;
  Body& b = player.addComponent<Body>();
  b.lockToPlane = true;
  b.setVelocity({4, 0, 0});
  e.frame(0);
}

void PlayerInCourse(benchmark::State& state) {
  auto engine = makeEngine();
  courseScene(*engine);
  PhysicsWorld& world = engine->system<PhysicsWorld>();
  Object* player = engine->findByName("Player");
  Body* body = player->getComponent<Body>();
  for (auto _ : state) {
    world.physicsStep(kStep);
    if (player->position().y < -480) {
      player->setPosition({0, 2, 0});
      body->setVelocity({4, 0, 0});
    }
  }
  state.counters["colliders"] = double(world.colliderCount());
}
BENCHMARK(PlayerInCourse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
