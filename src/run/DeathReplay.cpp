// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/DeathReplay.h"

#include <fmt/core.h>
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Translation.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Text.h"
#include "player/RunEvents.h"
#include "run/RunRecorder.h"
#include "run/RunRewind.h"
#include "screens/DeathMenu.h"

namespace bf {

namespace {
// Recorded frames played in one game frame at most while watching: a long pause in the recording (its clock
// stood still) goes by in a few frames instead of freezing the picture or the window.
constexpr int kMaxStepsPerFrame = 240;
}  // namespace

void DeathReplay::refuse(const std::string& why) {
  engine().log().warning("[replays] the end of this run cannot be watched again: " + why);
  if (DeathMenu* menu = DeathCanvas ? DeathCanvas->getComponent<DeathMenu>() : nullptr)
    if (menu->WatchAgainButton) menu->WatchAgainButton->setActive(false);
}

RunRecorder* DeathReplay::watchable() {
  RunRecorder* recorder = engine().findFirst<RunRecorder>(true);
  if (!recorder || !recorder->finishedRun()) {
    refuse("it was not recorded, or has not ended");
    return nullptr;
  }
  if (!recorder->finalStretch(Seconds)) {
    refuse("it has no death");
    return nullptr;
  }
  return recorder;
}

void DeathReplay::Offer() {
  watchable();
}

void DeathReplay::onCreate() {
  // After the recorder in the scene, so the run's recording has ended when this hears of it.
  ended_ = engine().system<RunEvents>().ended.connect([this](Player&) { Offer(); });
}

void DeathReplay::Watch() {
  if (Playing) return;
  RunRecorder* recorder = watchable();
  if (!recorder) return;
  const auto stretch = recorder->finalStretch(Seconds);
  auto rewind = RunRewind::start(engine(), *recorder->finishedRun());
  if (!rewind) return refuse(rewind.error());
  rewind_ = std::move(*rewind);
  fromFrame_ = stretch->fromFrame;
  fromTime_ = stretch->fromTime;
  endTime_ = stretch->deathTime + SecondsAfterDeath;
  owed_ = 0;
  Playing = Rewinding = true;
  if (DeathCanvas) DeathCanvas->setActive(false);
  if (ReplayCanvas) ReplayCanvas->setActive(true);
  engine().system<RenderSystem>().showInstead({rewind_->engine(), ReplayCanvas});
  engine().log().info(
      fmt::format("[replays] watching the last {:g} s before the final death again", Seconds));
  showTimeLeft();
}

void DeathReplay::onFrame() {
  if (!Playing) return;
  if (Rewinding) {
    Rewinding = !rewind_->catchUp(fromFrame_, kRewindFramesPerFrame);
    showTimeLeft();
    return;
  }
  owed_ += double(engine().time().frameDelta()) * SlowMotion;
  for (int i = 0; i < kMaxStepsPerFrame && owed_ > 0; ++i) {
    if (rewind_->gameTime() >= endTime_ || !rewind_->step()) return finish("ended");
    owed_ -= rewind_->lastDelta();
  }
  showTimeLeft();
}

void DeathReplay::showTimeLeft() {
  const double from = Rewinding ? fromTime_ : rewind_->gameTime();
  TimeLeft = float(std::max(0.0, endTime_ - from) / std::max(SlowMotion, 0.01f));
  if (TimeLeftText)
    TimeLeftText->SetText(Rewinding ? tr("REWINDING...")
                                    : fmt::format("x{:g}  {:.1f} s", SlowMotion, TimeLeft));
}

void DeathReplay::Skip() {
  if (Playing) finish("skipped");
}

void DeathReplay::finish(const char* why) {
  engine().system<RenderSystem>().showInstead({});
  rewind_.reset();
  Playing = Rewinding = false;
  TimeLeft = 0;
  if (ReplayCanvas) ReplayCanvas->setActive(false);
  if (DeathCanvas) {
    DeathCanvas->setActive(true);
    if (auto* menu = DeathCanvas->getComponent<DeathMenu>()) menu->StartMainGlitches();
  }
  engine().log().info(std::string("[replays] death replay ") + why);
}

void DeathReplay::onRemoved() {
  ended_.disconnect();
  rewind_.reset();
}

void DeathReplay::describe(Describe<DeathReplay>& d) {
  d.field("Seconds", &DeathReplay::Seconds)
      .field("SecondsAfterDeath", &DeathReplay::SecondsAfterDeath)
      .field("SlowMotion", &DeathReplay::SlowMotion)
      .field("ReplayCanvas", &DeathReplay::ReplayCanvas)
      .field("DeathCanvas", &DeathReplay::DeathCanvas)
      .field("TimeLeftText", &DeathReplay::TimeLeftText)
      .field("Playing", &DeathReplay::Playing)
      .field("Rewinding", &DeathReplay::Rewinding)
      .field("TimeLeft", &DeathReplay::TimeLeft);
  d.op("Offer", &DeathReplay::Offer).op("Watch", &DeathReplay::Watch).op("Skip", &DeathReplay::Skip);
}

BF_COMPONENT(DeathReplay)

}  // namespace bf
