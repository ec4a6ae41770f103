// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/RunRewind.h"

#include "platform/core/Engine.h"
#include "platform/core/InputReplay.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenEffects.h"
#include "platform/ui/UiSystem.h"
#include "run/ReplayCommand.h"

namespace bf {

Result<std::unique_ptr<RunRewind>> RunRewind::start(Engine& host, const InputRecording& run) {
  std::unique_ptr<RunRewind> r(new RunRewind());
  if (r->folder_.path().empty()) return Error{"no temporary folder can be made to play it in"};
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
  if (Status started = startReplay(e, run); !started) return Error{started.error()};
  return r;
}

RunRewind::~RunRewind() = default;

bool RunRewind::catchUp(size_t frames, size_t budget) {
  auto& replay = engine_->system<InputReplay>();
  for (size_t i = 0; i < budget && replay.framesPlayed() < frames && !replay.finished(); ++i)
    engine_->frame(replay.playNext(0));
  return replay.framesPlayed() >= frames || replay.finished();
}

bool RunRewind::step() {
  auto& replay = engine_->system<InputReplay>();
  if (replay.finished()) return false;
  engine_->frame(replay.playNext(0));
  return true;
}

size_t RunRewind::framesPlayed() const {
  return engine_->system<InputReplay>().framesPlayed();
}

double RunRewind::gameTime() const {
  return engine_->time().time();
}

float RunRewind::lastDelta() const {
  return engine_->time().delta();
}

}  // namespace bf
