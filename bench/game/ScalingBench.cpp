// SPDX-License-Identifier: GPL-3.0-or-later
// How the headless play frame grows with what the scene holds, at 1, 4, 16 and 32 times the play scene's five
// breakables (640 pieces):
//  - IdleBreakables: the extra breakables whole and out of reach above the start, behind the falling player.
//    Target: the 32 × frame within 1.1 × the 1 × frame (cost follows what is active, not what exists).
//  - Debris: that many breakables broken at once beside the course (640 to 20,480 pieces), timed over the
//    second their pieces fall for. Target: the 32 × frame within 40 × the 1 × frame.
// Each reports the median frame (p50_us) beside the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/BreakableScripts.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSceneBreakables = 5;  // in the play scene as it stands

std::unique_ptr<bf::Engine> playScene() {
  bf::EngineConfig cfg;
  cfg.dataDir = (std::filesystem::path(BF_BENCH_DIR) / "scaling").string();
  auto engine = std::make_unique<bf::Engine>(cfg);
  engine->log().setConsole(false);
  if (!engine->loadSceneNow("Play").ok()) return nullptr;
  return engine;
}

void launch(bf::Engine& e) {
  for (int i = 0; i < 240; ++i) e.frame();
  for (bool held : {true, true, false}) {
    e.input().beginFrame();
    e.input().setKey("Space", held);
    e.frame();
  }
}

// `count` breakables in rows of ten, `x` to the side of the course and from `y` upwards.
std::vector<bf::BreakableScripts*> addBreakables(bf::Engine& e, int count, float x, float y) {
  std::vector<bf::BreakableScripts*> out;
  for (int i = 0; i < count; ++i) {
    bf::Vec3 at{x + 8.0f * float(i % 10), y + 4.0f * float(i / 10), 0};
    if (bf::Object* o = e.spawn("Breakable", at))
      if (auto* b = o->getComponent<bf::BreakableScripts>()) out.push_back(b);
  }
  return out;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Kept out of line so that a profile can collect exactly the timed frames (--toggle-collect='*timeFrame*').
[[gnu::noinline]] void timeFrame(benchmark::State& state, bf::Engine& e, std::vector<double>& us) {
  auto t0 = Clock::now();
  e.input().beginFrame();
  e.frame();
  double d = std::chrono::duration<double>(Clock::now() - t0).count();
  state.SetIterationTime(d);
  us.push_back(d * 1e6);
}

void IdleBreakables(benchmark::State& state) {
  const int times = int(state.range(0));
  auto engine = playScene();
  if (!engine) return state.SkipWithError("the play scene does not load");
  addBreakables(*engine, kSceneBreakables * (times - 1), -40, 40);
  launch(*engine);
  std::vector<double> us;
  int frames = 0;
  for (auto _ : state) {
    if (++frames == 600) {  // start over before the fall runs out of shaft
      engine = playScene();
      addBreakables(*engine, kSceneBreakables * (times - 1), -40, 40);
      launch(*engine);
      frames = 0;
    }
    timeFrame(state, *engine, us);
  }
  state.counters["p50_us"] = median(us);
  state.counters["components"] = double(engine->liveComponents().size());
}
BENCHMARK(IdleBreakables)->Arg(1)->Arg(4)->Arg(16)->Arg(32)->UseManualTime()->Unit(benchmark::kMicrosecond);

constexpr int kShatterFrames = 60;

void Debris(benchmark::State& state) {
  const int times = int(state.range(0));
  std::unique_ptr<bf::Engine> engine;
  std::vector<double> us;
  int frames = kShatterFrames;
  size_t pieces = 0, falling = 0, bodiesBefore = 0;
  for (auto _ : state) {
    if (frames == kShatterFrames) {  // a second of falling, then a fresh scene and a fresh shatter
      engine = playScene();
      // Well to the side of the course: the pieces are triggers and fall through everything.
      auto broken = addBreakables(*engine, kSceneBreakables * times, 60, 0);
      engine->frame();
      bodiesBefore = engine->system<bf::PhysicsWorld>().awakeBodyCount();
      pieces = 0;
      for (auto* b : broken) {
        b->breakableHealth = 0;
        b->BreakableSurface();
        pieces += size_t(std::count_if(b->Cubes.begin(), b->Cubes.end(), [](auto& c) { return bool(c); }));
      }
      frames = 0;
    }
    ++frames;
    timeFrame(state, *engine, us);
    falling = std::max(falling, engine->system<bf::PhysicsWorld>().awakeBodyCount() - bodiesBefore);
  }
  state.counters["p50_us"] = median(us);
  // The pieces the shattered breakables hold, and the most bodies their shatter had moving at once.
  state.counters["pieces"] = double(pieces);
  state.counters["falling"] = double(falling);
}
// Two shatters at every size, so that each times the same frames of the fall.
BENCHMARK(Debris)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(32)
    ->Iterations(2 * kShatterFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
