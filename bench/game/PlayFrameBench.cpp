// Headless frames of the real play scene: the player falling through the test shaft after launch (every system
// but drawing), and a whole simulated run from the scene load until the budget ends the fall.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"

namespace {

std::unique_ptr<bf::Engine> playScene(const std::string& dataDir) {
  bf::EngineConfig cfg;
  cfg.dataDir = dataDir;
  auto engine = std::make_unique<bf::Engine>(cfg);
  engine->log().setConsole(false);
  if (!engine->loadSceneNow("Play").ok()) return nullptr;
  return engine;
}

void launch(bf::Engine& e) {
  // The opening plays out, then Space launches.
  for (int i = 0; i < 240; ++i) e.frame();
  for (bool held : {true, true, false}) {
    e.input().beginFrame();
    e.input().setKey(bf::Key::Space, held);
    e.frame();
  }
}

void PlayFrameFalling(benchmark::State& state) {
  std::string dir = std::filesystem::path(BF_BENCH_DIR) / "play";
  auto engine = playScene(dir);
  if (!engine) return state.SkipWithError("the play scene does not load");
  launch(*engine);
  int frames = 0;
  std::vector<double> us;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    engine->input().beginFrame();
    engine->frame();
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    if (++frames == 600) {  // start over before the fall runs out of shaft
      state.PauseTiming();
      engine = playScene(dir);
      launch(*engine);
      frames = 0;
      state.ResumeTiming();
    }
  }
  std::sort(us.begin(), us.end());
  if (!us.empty()) state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  std::filesystem::remove_all(dir);
}
BENCHMARK(PlayFrameFalling)->Unit(benchmark::kMicrosecond);

// The process makes each sound once, on its first load (see the whole process figure in README.md); the runs
// timed here are the ones after it. x_real_time: seconds of play per second of running.
void PlayWholeRun(benchmark::State& state) {
  std::string dir = std::filesystem::path(BF_BENCH_DIR) / "run";
  if (!playScene(dir)) return state.SkipWithError("the play scene does not load");
  constexpr int kFrames = 243 + 1200;  // the opening and launch, then 20 s of play
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    auto engine = playScene(dir);
    if (!engine) return state.SkipWithError("the play scene does not load");
    launch(*engine);
    for (int i = 0; i < 1200; ++i) engine->frame();
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["x_real_time"] = double(kFrames) / 60.0 * double(state.iterations()) / wall;
  std::filesystem::remove_all(dir);
}
BENCHMARK(PlayWholeRun)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
