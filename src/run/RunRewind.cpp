// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/RunRewind.h"

#include "platform/core/Engine.h"
#include "platform/core/InputReplay.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenEffects.h"
#include "platform/ui/UiSystem.h"
#include "run/ReplayCommand.h"

namespace bf {

template <class F>
void RunRewind::inside(F&& f) {
  struct Swap {
    RunRewind& self;
    GameStaticsCopy host = GameStaticsCopy::take();
    explicit Swap(RunRewind& r) : self(r) { self.statics_.restore(); }
    ~Swap() {
      self.statics_ = GameStaticsCopy::take();
      host.restore();
    }
  } swap(*this);
  f();
}

Result<std::unique_ptr<RunRewind>> RunRewind::start(Engine& host, const InputRecording& run) {
  std::unique_ptr<RunRewind> r(new RunRewind());
  if (r->folder_.path().empty()) return Error{"no temporary folder can be made to play it in"};
  Status started;
  r->inside([&] {
    // As a fresh start of the game would have them; the recording brings the chosen character.
    resetGameStatics();
    EngineConfig config;
    config.assetsDir = host.assetsDir();
    config.dataDir = r->folder_.path();
    config.seed = run.seed;
    config.frameRate = host.config().frameRate;
    r->engine_ = std::make_unique<Engine>(config);
    Engine& e = *r->engine_;
    e.log().setConsole(false);
    e.app().setOffline(true);
    // The systems its picture is drawn from exist before its scene, as in the window.
    e.system<RenderSystem>();
    e.system<UiSystem>();
    e.system<ScreenEffects>().setReducedFlashing(host.system<ScreenEffects>().reducedFlashing());
    started = startReplay(e, run);
  });
  if (!started) return Error{started.error()};
  return r;
}

RunRewind::~RunRewind() {
  inside([&] { engine_.reset(); });
}

bool RunRewind::catchUp(size_t frames, size_t budget) {
  auto& replay = engine_->system<InputReplay>();
  inside([&] {
    for (size_t i = 0; i < budget && replay.framesPlayed() < frames && !replay.finished(); ++i)
      engine_->frame(replay.playNext(0));
  });
  return replay.framesPlayed() >= frames || replay.finished();
}

bool RunRewind::step() {
  auto& replay = engine_->system<InputReplay>();
  if (replay.finished()) return false;
  inside([&] { engine_->frame(replay.playNext(0)); });
  return true;
}

size_t RunRewind::framesPlayed() const {
  return engine_->system<InputReplay>().framesPlayed();
}

double RunRewind::gameTime() const {
  return engine_->time().time();
}

float RunRewind::lastDelta() const {
  return engine_->time().deltaTime();
}

}  // namespace bf
