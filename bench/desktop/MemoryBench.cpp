// SPDX-License-Identifier: GPL-3.0-or-later
// Resident memory of the game in the window it opens on a 1080 x 1920 screen: the title screen for ten
// seconds of frames, then the play scene flown by the test autopilot (launched, every spike shielded) for a
// minute of game time, or as many seconds as BITFALL_BENCH_PLAY_SECONDS says (300 for the five-minute
// figure). Targets: the peak after play at most 5 MiB above the title's, and at most 120 MiB. A target
// missed makes the program exit with 1, so that `make bench` shows it.
//
// Counters, in MiB: the peak (VmHWM) at the title and after play, and at each of those two points the
// resident pages by where they belong (smaps): the GL driver's LLVM, the driver itself, the heap, anonymous
// maps, the X back buffer, the game's own binary and module, and every other library.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "VirtualDisplay.h"
#include "attributes/PlayerStats.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/ModuleInterface.h"
#include "player/Player.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kGrowthTargetMiB = 5;
constexpr double kPeakTargetMiB = 120;

bool targetMissed = false;

// A line of /proc/self/status in MiB ("VmHWM", "VmRSS").
double statusMiB(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) * 1024.0 / kMiB;
  return 0;
}

// Where a mapping's resident pages belong, by the file it maps.
std::string kindOf(const std::string& path) {
  if (path.empty()) return "anonymous";
  if (path == "[heap]") return "heap";
  if (path.find("libLLVM") != std::string::npos) return "llvm";
  if (path.find("_dri.so") != std::string::npos || path.find("libgallium") != std::string::npos)
    return "driver";
  if (path.find("SYSV") != std::string::npos) return "x_buffer";
  if (path.find("bench_memory") != std::string::npos || path.find("bitfall") != std::string::npos)
    return "binary";
  if (path.front() == '[') return "anonymous";  // the stacks, vdso and the like
  return "libraries";
}

std::map<std::string, double> residentByKind() {
  std::map<std::string, double> out;
  std::ifstream in("/proc/self/smaps");
  std::string kind = "anonymous";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Rss:", 0) == 0) {
      out[kind] += std::stod(line.substr(4)) * 1024.0 / kMiB;
      continue;
    }
    // A mapping's header: "start-end perms offset dev inode [path]"; field lines start with a capital.
    if (line.empty() || !std::isxdigit(static_cast<unsigned char>(line[0])) || line.find('-') > 16) continue;
    std::istringstream fields(line);
    std::string range, perms, offset, dev, inode, path;
    fields >> range >> perms >> offset >> dev >> inode;
    std::getline(fields >> std::ws, path);
    kind = kindOf(path);
  }
  return out;
}

void report(benchmark::State& state, const std::string& when, double peak) {
  state.counters[when + "_peak_MiB"] = peak;
  for (auto& [kind, mib] : residentByKind()) state.counters[when + "_" + kind + "_MiB"] = mib;
}

void PlayMemory(benchmark::State& state) {
  const char* secondsVar = std::getenv("BITFALL_BENCH_PLAY_SECONDS");
  const double playSeconds = secondsVar ? std::atof(secondsVar) : 60;
  for (auto _ : state) {
    bf::EngineConfig cfg;
    cfg.dataDir = BF_BENCH_DIR;
    bf::Engine engine(cfg);
    engine.log().setConsole(false);
    bf::DesktopOptions options;
    options.width = options.height = 0;  // as the game opens: fitted to the screen
    options.startScene = "Title";
    auto opened = bf::bench::openSession(engine, options);
    if (!opened) {
      targetMissed = true;
      return state.SkipWithError(("no window: " + opened.error()).c_str());
    }
    bf::DesktopSession& s = **opened;
    auto frame = [&] {
      s.pollEvents();
      s.frame(1.0f / 60.0f);
      s.present();
    };
    for (int i = 0; i < 600; ++i) frame();
    const double titlePeak = statusMiB("VmHWM");
    report(state, "title", titlePeak);

    if (!engine.loadSceneNow("Play").ok()) {
      targetMissed = true;
      return state.SkipWithError("the play scene does not load");
    }
    bf::Player* player = engine.findFirst<bf::Player>(true);
    if (!player) {
      targetMissed = true;
      return state.SkipWithError("the play scene has no player");
    }
    bf::Autopilot pilot(engine, player->object());
    const int frames = int(playSeconds * 60);
    for (int i = 0; i < frames; ++i) {
      if (i == 240 && player->stats) player->stats->Shields = 999;  // once the run has set its budgets
      s.pollEvents();
      pilot.beforeFrame();
      engine.input().setKey("Space", i == 240 || i == 241);
      s.frame(1.0f / 60.0f);
      s.present();
    }
    const double playPeak = statusMiB("VmHWM");
    report(state, "play", playPeak);
    state.counters["growth_MiB"] = playPeak - titlePeak;
    state.counters["play_s"] = playSeconds;
    if (playPeak - titlePeak > kGrowthTargetMiB || playPeak > kPeakTargetMiB) {
      targetMissed = true;
      std::fprintf(stderr,
                   "bench_memory: the peak went from %.1f MiB at the title to %.1f MiB in play "
                   "(targets: at most %.0f MiB more, at most %.0f MiB)\n",
                   titlePeak, playPeak, kGrowthTargetMiB, kPeakTargetMiB);
    }
  }
}
BENCHMARK(PlayMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  // The window the game opens on a portrait full-HD screen: without a display, run again inside one.
  if (!bf::bench::onADisplay(argc, argv, "1080x1920")) {
    std::fprintf(stderr, "bench_memory: no display, and no xvfb-run to make one\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return targetMissed ? 1 : 0;
}
