// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/GhostTrack.h"

#include <algorithm>

#include "attributes/PlayerStats.h"
#include "attributes/PointsSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/InputReplay.h"
#include "platform/core/Signal.h"
#include "platform/render/Trail.h"
#include "player/Player.h"
#include "player/RunEvents.h"
#include "player/StateNames.h"
#include "progression/CharacterChoices.h"
#include "run/RunRewind.h"

namespace bf {

namespace {
// Frame times of two runs are sums of the same deltas from different starting clocks: they agree to far
// better than this, and frames are much further apart.
constexpr double kSameMoment = 1e-6;
}  // namespace

std::optional<GhostSample> GhostTrack::at(double t) const {
  auto next = std::upper_bound(samples.begin(), samples.end(), t + kSameMoment,
                               [](double v, const GhostSample& s) { return v < s.time; });
  if (next == samples.begin()) return std::nullopt;
  const GhostSample& before = *(next - 1);
  if (next == samples.end() || t - before.time <= kSameMoment) return before;
  GhostSample s = before;
  const double f = (t - before.time) / (next->time - before.time);
  // A respawn puts the player back at a checkpoint within one frame: that jump is not blended.
  if (!before.dead && !next->dead)
    s.position = before.position + (next->position - before.position) * float(f);
  return s;
}

struct GhostTrackBuilder::Listening {
  Ref<Player> player;
  ScopedConnection events[3];
};

Result<std::unique_ptr<GhostTrackBuilder>> GhostTrackBuilder::start(Engine& host, const InputRecording& run) {
  std::unique_ptr<GhostTrackBuilder> b(new GhostTrackBuilder());
  auto rewind = RunRewind::start(host, run);
  if (!rewind) return Error{rewind.error()};
  b->rewind_ = std::move(*rewind);
  b->startTime_ = run.clock.time;
  b->listening_ = std::make_unique<Listening>();
  Engine& e = b->rewind_->engine();
  RunEvents& events = e.system<RunEvents>();
  GhostTrackBuilder* self = b.get();
  b->listening_->events[0] = events.started.connect([self, &e](Player& p) {
    self->listening_->player = &p;
    GhostLook& look = self->track_.look;
    const int shape = CharacterChoices::of(e).ShapeType;
    look.mesh = shape == 1 ? MeshKind::Capsule : shape == 2 ? MeshKind::Cube : MeshKind::Sphere;
    if (PlayerStats* stats = p.stats.get(); stats && shape >= 0 && size_t(shape) < stats->Shapes.size())
      if (Object* o = stats->Shapes[size_t(shape)].get())
        if (auto* r = o->getComponent<MeshRenderer>()) look.color = r->color(), look.emission = r->emission();
    if (Trail* t = p.trail.get(); t && t->material) look.trail = t->material->color;
  });
  b->listening_->events[1] = events.checkpointPassed.connect([self](Player& p, int) {
    self->track_.checkpoints.push_back(
        {self->rewind_->gameTime() - self->startTime_, p.points ? p.points->PointsEarnedThisRun : 0});
  });
  b->listening_->events[2] = events.ended.connect([self](Player&) { self->track_.ended = true; });
  return b;
}

GhostTrackBuilder::~GhostTrackBuilder() = default;

void GhostTrackBuilder::sample() {
  Player* p = listening_->player.get();
  if (!p) return;
  GhostSample s;
  s.time = rewind_->gameTime() - startTime_;
  s.position = p->object().position();
  s.points = p->points ? p->points->PointsEarnedThisRun : 0;
  const std::string& state = p->curState == kPauseName ? p->lastState : p->curState;
  s.glitching = state == kFlyingName;
  s.dead = state == kDeadName;
  // A frame that did not move the clock (a pause of the window) adds nothing to follow.
  if (!track_.samples.empty() && s.time <= track_.samples.back().time)
    track_.samples.back() = s;
  else
    track_.samples.push_back(s);
}

bool GhostTrackBuilder::advance(size_t frames) {
  if (!rewind_) return true;
  for (size_t i = 0; i < frames; ++i) {
    if (track_.endTime() >= kMaxSeconds || !rewind_->step()) {
      listening_.reset();
      rewind_.reset();
      return true;
    }
    sample();
  }
  return false;
}

}  // namespace bf
