// SPDX-License-Identifier: GPL-3.0-or-later
// A ghost's cost: its whole track played in an engine of its own (a recorded 40 s run of the course, as a
// multiple of real time), and a falling frame of a run racing it once its track is played, beside the same
// frame without one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "run/Ghost.h"
#include "run/GhostTrack.h"
#include "run/RunRecorder.h"

namespace {

std::unique_ptr<bf::Engine> playScene(const std::string& dataDir) {
  bf::EngineConfig cfg;
  cfg.dataDir = dataDir;
  cfg.seed = 3;
  auto engine = std::make_unique<bf::Engine>(cfg);
  engine->log().setConsole(false);
  if (!engine->loadSceneNow("Play").ok()) return nullptr;
  return engine;
}

// Launches once the opening is over and steers one way and the other.
void steer(bf::Input& in, int frame) {
  in.beginFrame();
  in.setKey("Space", frame >= 420 && frame % 300 < 4);
  in.setKey("D", frame > 430 && (frame / 80) % 4 == 0);
  in.setKey("A", frame > 430 && (frame / 80) % 4 == 2);
}

// A 40 s scripted run kept in `dir`; its recording's file.
std::string recordedRun(const std::string& dir) {
  auto engine = playScene(dir);
  if (!engine) return "";
  for (int frame = 1; frame <= 40 * 60; ++frame) {
    steer(engine->input(), frame);
    engine->frame();
  }
  engine->findFirst<bf::RunRecorder>()->EndRun();
  return bf::RunRecorder::folderPath(*engine) + "/run-000001.bfr";
}

void GhostTrackOfARun(benchmark::State& state) {
  const std::string dir = std::string(BF_BENCH_DIR) + "/ghost-track";
  auto run = bf::readRecordingFile(recordedRun(dir));
  auto host = playScene(dir + "/host");
  if (!run || !host) return state.SkipWithError("the run cannot be recorded");
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    auto builder = bf::GhostTrackBuilder::start(*host, run.value());
    if (!builder) return state.SkipWithError(builder.error().c_str());
    while (!(*builder)->advance(bf::Ghost::kFramesPerFrame)) {
    }
    gameSeconds += (*builder)->track().endTime();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["x_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(GhostTrackOfARun)->Unit(benchmark::kMillisecond)->Iterations(5);

// Frames 420 to 1020 of a run steered as the recording was, racing it (arg 1) or not (arg 0); each iteration
// a frame, the run started over every 600.
void PlayFrameRacingAGhost(benchmark::State& state) {
  const std::string dir = std::string(BF_BENCH_DIR) + "/ghost-frame";
  const std::string file = recordedRun(dir + "/recorded");
  const bool racing = state.range(0) == 1;
  std::unique_ptr<bf::Engine> engine;
  int frame = 0;
  auto start = [&] {
    std::filesystem::remove_all(dir + "/racing");
    engine = playScene(dir + "/racing");
    if (racing)
      for (bf::Ghost* g : engine->findAll<bf::Ghost>(true))
        if (g->Slot == 0) {
          g->Load(file);
          g->trackUntil(1e9);
        }
    for (frame = 1; frame < 420; ++frame) {
      steer(engine->input(), frame);
      engine->frame();
    }
  };
  start();
  std::vector<double> us;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    steer(engine->input(), frame++);
    engine->frame();
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    if (frame == 1020) {
      state.PauseTiming();
      start();
      state.ResumeTiming();
    }
  }
  std::sort(us.begin(), us.end());
  if (!us.empty()) {
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(PlayFrameRacingAGhost)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
