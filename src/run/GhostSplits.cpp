// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/GhostSplits.h"

#include <fmt/core.h>

#include "attributes/PointsSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Translation.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "player/RunEvents.h"
#include "run/Ghost.h"

namespace bf {

void GhostSplits::onCreate() {
  RunEvents& events = engine().system<RunEvents>();
  events_[0] = events.checkpointPassed.connect([this](Player& p, int) { passed(p); });
  events_[1] = events.ended.connect([this](Player&) { listAtEnd(); });
  if (SplitText) SplitText->object().setActive(false);
  if (EndList) EndList->object().setActive(false);
}

Ghost* GhostSplits::ghost() const {
  Ghost* leader = nullptr;
  for (const Ref<Ghost>& ref : engine().statics<Ghosts>().all)
    if (Ghost* g = ref.get(); g && !g->object().removed() && g->Racing) {
      if (g->Slot == 0) return g;
      leader = g;
    }
  return leader;
}

void GhostSplits::passed(Player& player) {
  ++passed_;
  Ghost* g = ghost();
  if (!g) return;
  const double now = g->runTime();
  const GhostTrack* track = g->trackUntil(now);
  if (!track) return;
  Against = g->Name;
  std::string text;
  bool ahead = true;
  if (size_t(passed_) <= track->checkpoints.size()) {
    const GhostCheckpoint& theirs = track->checkpoints[size_t(passed_) - 1];
    const float seconds = float(now - theirs.time);
    const int points = (player.points ? player.points->PointsEarnedThisRun : 0) - theirs.points;
    Seconds.push_back(seconds);
    Points.push_back(points);
    Checkpoints.push_back(passed_);
    ahead = seconds <= 0;
    text = fmt::format("{:+.2f} s   {:+d}", seconds, points);
  } else {
    text = tr("AHEAD: THE GHOST NEVER GOT HERE");
  }
  lines_.push_back(fmt::format("{:>2}   {}", passed_, text));
  if (SplitText) {
    SplitText->SetText(std::string_view(text));
    SplitText->color = ahead ? AheadColor : BehindColor;
    SplitText->object().setActive(true);
  }
  ShownFor = ShowSeconds;
}

void GhostSplits::onFrame() {
  if (ShownFor <= 0) return;
  ShownFor -= engine().time().frameDelta();
  if (ShownFor <= 0) {
    ShownFor = 0;
    if (SplitText) SplitText->object().setActive(false);
  }
}

void GhostSplits::listAtEnd() {
  if (!EndList || lines_.empty()) return;
  std::string text = trFormat("SPLITS AGAINST {}", Against);
  for (const std::string& line : lines_) text += "\n" + line;
  EndList->SetText(std::string_view(text));
  EndList->object().setActive(true);
}

void GhostSplits::onRemoved() {
  for (ScopedConnection& c : events_) c.disconnect();
}

void GhostSplits::describe(Describe<GhostSplits>& d) {
  d.field("SplitText", &GhostSplits::SplitText)
      .field("EndList", &GhostSplits::EndList)
      .field("ShowSeconds", &GhostSplits::ShowSeconds)
      .field("AheadColor", &GhostSplits::AheadColor)
      .field("BehindColor", &GhostSplits::BehindColor)
      .field("Seconds", &GhostSplits::Seconds)
      .field("Points", &GhostSplits::Points)
      .field("Checkpoints", &GhostSplits::Checkpoints)
      .field("Against", &GhostSplits::Against)
      .field("ShownFor", &GhostSplits::ShownFor);
}

BF_COMPONENT(GhostSplits)

}  // namespace bf
