// SPDX-License-Identifier: GPL-3.0-or-later
// Frame time of the demo scene (a shaft of 40 walls, 128 pieces of a breakable flying apart, 204 widgets), of
// the play scene falling through two course sections at once and of a run of the real play scene, and the
// time from nothing to the first drawn frame. Targets: 99th percentile of the frame under 8 ms (5 ms for the
// play run in the window the game opens on a 1080 x 1920 screen), start-up under 150 ms, with Mesa's llvmpipe
// under Xvfb.
//
// Each frame benchmark runs in three windows: 540 x 960, and the sizes the game opens at on a 1080 x 1920 and
// on a 1366 x 768 screen (`fitWindow`: 972 x 1728, and 1159 x 652 in landscape with the side panels beside
// the playfield), all on one virtual screen large enough for each. A window that does
// not open where one was asked for is a failure: the program then exits with 1.
//
// Each frame is timed from reading the events to the end of the swap, the GL driver finished (glFinish), so
// that the software renderer's work is counted in the frame that asked for it. The engine's frame and the
// drawing are the same calls the game window makes (DesktopSession::frame is the two together).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "VirtualDisplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/Gl.h"
#include "platform/desktop/ModuleInterface.h"
#include "platform/desktop/Window.h"

namespace {

using Clock = std::chrono::steady_clock;

bool failed = false;  // a window could not be had, or a scene did not load

void fail(benchmark::State& state, const std::string& why) {
  failed = true;
  state.SkipWithError(why.c_str());
}

// The window sizes measured, by a benchmark's argument.
bf::WindowSize windowSize(int64_t which) {
  switch (which) {
    case 1:
      return bf::fitWindow(1080, 1920);
    case 2:
      return bf::fitWindow(1366, 768);
    default:
      return {540, 960};
  }
}

bf::DesktopOptions demoOptions(int64_t size = 0) {
  bf::DesktopOptions o;
  o.startScene = "Demo";
  o.sound = false;
  bf::WindowSize w = windowSize(size);
  o.width = w.width;
  o.height = w.height;
  return o;
}

bf::DesktopOptions playOptions(int64_t size) {
  bf::DesktopOptions o = demoOptions(size);
  o.startScene = "Play";
  return o;
}

// Fragments drawn for one more, untimed, drawing of the current frame, per pixel of the window: how many
// times over the software renderer shades the picture (the clear not counted).
double overdraw(bf::DesktopSession& s) {
  GLuint query = 0;
  glGenQueries(1, &query);
  glBeginQuery(GL_SAMPLES_PASSED, query);
  s.redraw();
  glEndQuery(GL_SAMPLES_PASSED);
  GLuint samples = 0;
  glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
  glDeleteQueries(1, &query);
  bf::Letterbox box = s.window().drawableBox();
  return double(samples) / double(std::max(1, box.windowWidth() * box.windowHeight()));
}

// Names the window in the benchmark's label ("972x1728").
void labelSize(benchmark::State& state, bf::DesktopSession& s) {
  bf::Letterbox box = s.window().drawableBox();
  state.SetLabel(std::to_string(box.windowWidth()) + "x" + std::to_string(box.windowHeight()));
}

bf::EngineConfig quietConfig(const std::string& dataDir) {
  bf::EngineConfig c;
  c.dataDir = dataDir;
  return c;
}

std::string scratchDir() {
  return BF_BENCH_DIR;
}

// Processor time of this process, every thread (the software renderer's among them), ms.
double processCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
  return v[i];
}

// From an engine with nothing loaded to the demo's first frame on screen: window, GL context, shaders, fonts,
// scene load, one frame and its swap. It runs first, so that its first start is a cold one (the GL driver
// loaded, the shaders the first frame needs compiled); the later ones find all that done, as a second window
// would.
void StartupToFirstFrame(benchmark::State& state) {
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = Clock::now();
    bf::Engine engine(quietConfig(scratchDir()));
    engine.log().setConsole(false);
    auto session = bf::bench::openSession(engine, demoOptions());
    if (!session) return fail(state, session.error());
    std::unique_ptr<bf::DesktopSession> s = std::move(*session);
    s->pollEvents();
    s->frame(1.0f / 60.0f);
    s->present();
    s->finish();
    double d = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(d);
    ms.push_back(d * 1000.0);
  }
  state.counters["cold_ms"] = ms.empty() ? 0 : ms.front();
  state.counters["warm_median_ms"] =
      percentile(std::vector<double>(ms.begin() + (ms.empty() ? 0 : 1), ms.end()), 0.5);
}
BENCHMARK(StartupToFirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// A window on `options`' start scene with its first frame drawn: that frame builds the driver's shader
// variants, which is start-up, measured above. Null (and the benchmark failed) when it does not open.
std::unique_ptr<bf::DesktopSession> openDrawn(benchmark::State& state, bf::Engine& engine,
                                              const bf::DesktopOptions& options) {
  auto session = bf::bench::openSession(engine, options);
  if (!session) {
    fail(state, session.error());
    return nullptr;
  }
  std::unique_ptr<bf::DesktopSession> s = std::move(*session);
  labelSize(state, *s);
  s->pollEvents();
  s->frame(1.0f / 60.0f);
  s->present();
  s->finish();
  return s;
}

// One frame as the game window makes it, the driver finished, timed for the benchmark; the engine's own part
// of it goes to `engineMs`.
void timedFrame(benchmark::State& state, bf::DesktopSession& s, bf::Engine& engine, std::vector<double>& ms,
                std::vector<double>& engineMs) {
  auto t0 = Clock::now();
  s.pollEvents();
  engine.frame(1.0f / 60.0f);
  auto t1 = Clock::now();
  s.redraw();
  s.present();
  s.finish();
  double d = std::chrono::duration<double>(Clock::now() - t0).count();
  state.SetIterationTime(d);
  ms.push_back(d * 1000.0);
  engineMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
}

// The demo scene for 10 seconds of frames, loaded afresh every 3 seconds so that the shatter stays in view.
void DemoFrame(benchmark::State& state) {
  bf::Engine engine(quietConfig(scratchDir()));
  engine.log().setConsole(false);
  auto session = openDrawn(state, engine, demoOptions(state.range(0)));
  if (!session) return;
  auto& s = *session;
  std::vector<double> ms, engineMs;
  int frame = 0;
  double cpuStart = processCpuMs();
  for (auto _ : state) {
    if (++frame % 180 == 0) {
      // A fresh copy of the scene; its first frame (bodies entering the world) is a load, not a demo frame.
      (void)engine.loadSceneFileNow(engine.assetsDir() + "/scenes/Demo.json", "Demo");
      s.frame(1.0f / 60.0f);
      s.finish();
    }
    timedFrame(state, s, engine, ms, engineMs);
  }
  // Work per frame on every core: what a two-core machine has to fit into its frame beside everything else.
  state.counters["cpu_ms"] = (processCpuMs() - cpuStart) / double(std::max<size_t>(ms.size(), 1));
  state.counters["median_ms"] = percentile(ms, 0.5);
  state.counters["p99_ms"] = percentile(ms, 0.99);
  // The engine's own part (scripts, 128 bodies in the physics world), the rest being drawing.
  state.counters["engine_median_ms"] = percentile(engineMs, 0.5);
  state.counters["meshes"] = double(s.renderer().world().drawnMeshes());
  state.counters["widget_quads"] = double(s.renderer().widgets().quads());
}
BENCHMARK(DemoFrame)->DenseRange(0, 2)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

// The play scene drawn while the player falls with two course sections loaded: after the opening and the
// launch it is put just above the second checkpoint, which loads the second section beside the first, with a
// budget no contact can empty.
void PlayFrame(benchmark::State& state) {
  bf::Engine engine(quietConfig(scratchDir()));
  engine.log().setConsole(false);
  auto session = openDrawn(state, engine, playOptions(state.range(0)));
  if (!session) return;
  auto& s = *session;
  auto setField = [&](const char* path, const char* type, const char* field, const bf::json& v) {
    bf::Object* o = engine.resolvePath(path);
    if (!o) return;
    for (auto& c : o->components())
      if (c->typeInfo().name == type)
        if (const bf::FieldInfo* f = c->typeInfo().field(field))
          (void)f->set(*c, v, bf::LoadContext{&engine});
  };
  for (int i = 0; i < 240; ++i) engine.frame(1.0f / 60.0f);
  setField("#Player", "PlayerStats", "Bounciness", 999);
  setField("#Player", "PlayerStats", "Breakability", 999);
  for (bool held : {true, true, false}) {
    engine.input().beginFrame();
    engine.input().setKey("Space", held);
    engine.frame(1.0f / 60.0f);
  }
  if (bf::Object* p = engine.resolvePath("#Player")) p->setPosition({0, -222, 0});
  for (int i = 0; i < 10; ++i) engine.frame(1.0f / 60.0f);
  std::vector<double> ms, engineMs;
  double cpuStart = processCpuMs();
  size_t sections = 0;
  for (auto _ : state) {
    timedFrame(state, s, engine, ms, engineMs);
    sections = std::max(sections, engine.scenes().size() - 2);  // less the kept holder and the play scene
  }
  state.counters["cpu_ms"] = (processCpuMs() - cpuStart) / double(std::max<size_t>(ms.size(), 1));
  state.counters["median_ms"] = percentile(ms, 0.5);
  state.counters["p99_ms"] = percentile(ms, 0.99);
  state.counters["engine_median_ms"] = percentile(engineMs, 0.5);
  state.counters["meshes"] = double(s.renderer().world().drawnMeshes());
  state.counters["sections"] = double(sections);
}
BENCHMARK(PlayFrame)->DenseRange(0, 2)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

// The real game: the play scene from its load through the opening, the launch, a glitch four seconds into the
// fall and the breakables it shatters on the way down, 15 seconds of frames in all, each timed as above.
// Targets: p99 under 8 ms and no frame over 25 ms (the first glitch and the first shatter among them).
void PlayRun(benchmark::State& state) {
  bf::Engine engine(quietConfig(scratchDir()));
  engine.log().setConsole(false);
  auto session = bf::bench::openSession(engine, playOptions(state.range(0)));
  if (!session) return fail(state, session.error());
  auto& s = **session;
  labelSize(state, s);
  constexpr int kLaunch = 240, kGlitch = kLaunch + 240;
  std::vector<double> ms, shaded;
  double glitchWorst = 0, openingWorst = 0;
  int frame = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    s.pollEvents();
    engine.input().setKey("Space", frame == kLaunch || frame == kLaunch + 1);
    engine.input().setKey("W", frame == kGlitch);
    s.frame(1.0f / 60.0f);
    s.present();
    s.finish();
    double d = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(d);
    ms.push_back(d * 1000.0);
    if (frame > 0 && frame < kLaunch) openingWorst = std::max(openingWorst, d * 1000.0);
    if (frame >= kGlitch && frame < kGlitch + 30) glitchWorst = std::max(glitchWorst, d * 1000.0);
    if (frame % 60 == 30) shaded.push_back(overdraw(s));
    ++frame;
  }
  // The session's first frame (the driver building what it draws with) is start-up, measured above; the
  // rest is play.
  if (ms.empty()) return;
  state.counters["first_frame_ms"] = ms.front();
  // The opening is where the HUD first shows.
  state.counters["opening_worst_ms"] = openingWorst;
  ms.erase(ms.begin());
  state.counters["p50_ms"] = percentile(ms, 0.5);
  state.counters["p99_ms"] = percentile(ms, 0.99);
  state.counters["worst_ms"] = percentile(ms, 1);
  state.counters["worst_frame"] = double(std::max_element(ms.begin(), ms.end()) - ms.begin() + 1);
  state.counters["glitch_worst_ms"] = glitchWorst;
  state.counters["overdraw"] = percentile(shaded, 0.5);
  state.counters["overdraw_worst"] = percentile(shaded, 1);
}
BENCHMARK(PlayRun)->DenseRange(0, 2)->Iterations(900)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A real window needs a display: without one, run again inside a virtual one that holds every size
  // measured.
  if (!bf::bench::onADisplay(argc, argv, "1920x1920")) {
    std::fprintf(stderr, "bench_desktop: no display, and no xvfb-run to make one\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (failed) std::fprintf(stderr, "bench_desktop: a window or a scene was not to be had; see above\n");
  return failed ? 1 : 0;
}
