// SPDX-License-Identifier: GPL-3.0-or-later
// Headless frames of the real play scene (every system but drawing): the player falling through the course
// after launch, the same with two course sections loaded at once, a whole run (the opening, a launch and 20 s
// of play) and a whole lap flown by the test autopilot from the scene load through nine checkpoints and the
// loop, both reported as a multiple of real time. The autopilot's own looking about (dozens of ray casts a
// frame) is timed on a line of its own and left out of the lap's figure, which is the game's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "Autopilot.h"
#include "attributes/PlayerStats.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/Player.h"

namespace {

std::unique_ptr<bf::Engine> playScene(const std::string& dataDir) {
  bf::EngineConfig cfg;
  cfg.dataDir = dataDir;
  auto engine = std::make_unique<bf::Engine>(cfg);
  engine->log().setConsole(false);
  if (!engine->loadSceneNow("Play").ok()) return nullptr;
  return engine;
}

bf::Player* player(bf::Engine& e) {
  return e.findFirst<bf::Player>(true);
}

// The opening plays out, then Space launches; the budget is raised so that no contact ends the fall.
void launch(bf::Engine& e) {
  for (int i = 0; i < 240; ++i) e.frame();
  if (bf::Player* p = player(e); p && p->stats) p->stats->Bounciness = p->stats->Breakability = 999;
  for (bool held : {true, true, false}) {
    e.input().beginFrame();
    e.input().setKey("Space", held);
    e.frame();
  }
}

int sectionsLoaded(const bf::Engine& e) {
  int n = 0;
  for (auto& s : e.scenes())
    if (!s->keptAcrossLoads && s->name != "Play") ++n;
  return n;
}

// Frames after `start`, which sets up a fresh scene; it starts over every 600 frames, before the fall runs
// out.
template <class Start>
void fallingFrames(benchmark::State& state, const std::string& dir, Start start) {
  auto engine = playScene(dir);
  if (!engine) return state.SkipWithError("the play scene does not load");
  start(*engine);
  int frames = 0, sections = 0;
  std::vector<double> us;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    engine->input().beginFrame();
    engine->frame();
    sections = std::max(sections, sectionsLoaded(*engine));
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    if (++frames == 600) {  // start over before the fall runs out of shaft
      state.PauseTiming();
      engine = playScene(dir);
      start(*engine);
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.counters["sections"] = sections;
  std::sort(us.begin(), us.end());
  if (!us.empty()) state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  std::filesystem::remove_all(dir);
}

void PlayFrameFalling(benchmark::State& state) {
  fallingFrames(state, std::string(BF_BENCH_DIR) + "/play", launch);
}
BENCHMARK(PlayFrameFalling)->Unit(benchmark::kMicrosecond);

// Put just above the second checkpoint, which loads the second section beside the first.
void PlayFrameTwoSections(benchmark::State& state) {
  fallingFrames(state, std::string(BF_BENCH_DIR) + "/two", [](bf::Engine& e) {
    launch(e);
    if (bf::Player* p = player(e)) p->object().setPosition({0, -222, 0});
    for (int i = 0; i < 10; ++i) e.frame();
  });
}
BENCHMARK(PlayFrameTwoSections)->Unit(benchmark::kMicrosecond);

// Fresh play scenes, launched, each played on by `play` (false: it did not get where it should), timed after
// the process's first load (which makes its sounds once for every engine after it) and reported as game
// seconds per second of running. Time that `play` spends on the benchmark's own work, not the game's, it adds
// to `aside`, which is reported apart and left out of the figure.
template <class Play>
bool wholeRuns(benchmark::State& state, const char* folder, Play play) {
  std::string dir = std::filesystem::path(BF_BENCH_DIR) / folder;
  if (!playScene(dir)) {
    state.SkipWithError("the play scene does not load");
    return false;
  }
  double gameSeconds = 0, wallSeconds = 0, aside = 0;
  bool done = true;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    auto engine = playScene(dir);
    launch(*engine);
    done = play(*engine, aside) && done;
    gameSeconds += engine->time().time();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const double runs = double(state.iterations());
  state.counters["game_s"] = gameSeconds / runs;
  state.counters["x_realtime"] = wallSeconds > aside ? gameSeconds / (wallSeconds - aside) : 0;
  if (aside > 0) {
    state.counters["game_ms"] = 1e3 * (wallSeconds - aside) / runs;
    state.counters["bench_ms"] = 1e3 * aside / runs;
  }
  std::filesystem::remove_all(dir);
  return done;
}

// The opening, a launch and 20 s of play.
void PlayWholeRun(benchmark::State& state) {
  wholeRuns(state, "run", [](bf::Engine& e, double&) {
    for (int i = 0; i < 1200; ++i) e.frame();
    return true;
  });
}
BENCHMARK(PlayWholeRun)->Unit(benchmark::kMillisecond)->Iterations(5);

// A lap as the whole-lap test flies it, from the scene load to the reset at the top (at most 300 s of game
// time). The autopilot's decisions are the benchmark's cost (`bench_ms` a lap), the rest the game's
// (`game_ms`, and `x_realtime` from it).
void PlayWholeLap(benchmark::State& state) {
  bool looped = wholeRuns(state, "lap", [](bf::Engine& e, double& aside) {
    bf::Player* p = player(e);
    if (p->stats) p->stats->Shields = 999;  // as the whole-lap test has it: the spikes never end the lap
    bf::Autopilot pilot(e, p->object());
    bf::PhysicsWorld& world = e.system<bf::PhysicsWorld>();
    while (!p->hasLooped && e.time().time() < 300) {
      // The pilot's first ray would bring the physics world up to date with the frame's changes, work the
      // next step would otherwise do: a ray that meets nothing does it on the game's side of the line.
      world.raycast({0, 1e6f, 0}, {0, 1, 0}, 1e-3f);
      auto t0 = std::chrono::steady_clock::now();
      pilot.beforeFrame();
      aside += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      e.frame();
    }
    return p->hasLooped;
  });
  if (!looped && !state.error_occurred()) state.SkipWithError("the autopilot did not finish the lap");
}
BENCHMARK(PlayWholeLap)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
