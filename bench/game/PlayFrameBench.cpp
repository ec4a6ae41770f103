// Headless frames of the real play scene: the player falling through the test shaft after launch (every system
// but drawing), and a whole simulated run from the scene load until the budget ends the fall.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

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
  for (auto _ : state) {
    engine->input().beginFrame();
    engine->frame();
    if (++frames == 600) {  // start over before the fall runs out of shaft
      state.PauseTiming();
      engine = playScene(dir);
      launch(*engine);
      frames = 0;
      state.ResumeTiming();
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(PlayFrameFalling)->Unit(benchmark::kMicrosecond);

void PlayWholeRun(benchmark::State& state) {
  std::string dir = std::filesystem::path(BF_BENCH_DIR) / "run";
  for (auto _ : state) {
    auto engine = playScene(dir);
    if (!engine) return state.SkipWithError("the play scene does not load");
    launch(*engine);
    for (int i = 0; i < 1200; ++i) engine->frame();  // 20 s of play
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(PlayWholeRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
