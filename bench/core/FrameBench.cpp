// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of a scene with 10,000 components that all have every-frame and every-physics-step work, with the
// fixed step equal to the frame so that each frame runs exactly one physics step.
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "platform/core/Engine.h"

namespace {

class Ticker : public bf::Component {
 public:
  float acc = 0;
  void onFrame() override { acc += engine().time().delta(); }
  void onPhysicsStep() override { acc -= engine().time().delta() * 0.5f; }
  static void describe(bf::Describe<Ticker>& d) { d.field("acc", &Ticker::acc); }
};
BF_COMPONENT(Ticker)

void FrameWith10kComponents(benchmark::State& state) {
  bf::EngineConfig cfg;
  cfg.dataDir = BF_BENCH_DIR;
  bf::Engine engine(cfg);
  engine.log().setConsole(false);
  engine.time().setFixedStep(1.0f / 60.0f);
  // 100 parents of 100 children each, one ticker per object.
  for (int p = 0; p < 100; ++p) {
    bf::Object& parent = engine.createObject(fmt::format("P{}", p));
    parent.addComponent<Ticker>();
    for (int c = 0; c < 99; ++c) {
      bf::Object& child = engine.createObject("C");
      child.setParent(&parent);
      child.addComponent<Ticker>();
    }
  }
  engine.frame();
  uint64_t steps = engine.time().physicsStepCount();
  for (auto _ : state) engine.frame();
  state.counters["steps/frame"] =
      double(engine.time().physicsStepCount() - steps) / double(state.iterations());
  state.counters["components"] = double(engine.liveComponents().size());
}
BENCHMARK(FrameWith10kComponents)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
