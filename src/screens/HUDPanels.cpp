// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/HUDPanels.h"

#include <algorithm>
#include <cmath>

#include "attributes/PointsSystem.h"
#include "course/Checkpoint.h"
#include "course/CheckpointManager.h"
#include "course/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneSet.h"
#include "platform/services/ServiceStore.h"
#include "platform/ui/AnchoredRect.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "player/RunEvents.h"
#include "screens/BudgetMeter.h"
#include "services/LifetimeStats.h"
#include "services/LocalStore.h"

namespace bf {

namespace {

void show(Ref<BudgetMeter>& meter, int n) {
  if (meter) meter->Show(n);
}

}  // namespace

void HUDPanels::onCreate() {
  player = engine().findFirst<Player>(true);
  levels = engine().findFirst<LevelManager>(true);
  if (Best) bestColor_ = Best->color;
  if (BestDepthLabel) bestDepthColor_ = BestDepthLabel->color;
  RunEvents& run = engine().system<RunEvents>();
  auto keep = [this](Player&) { keepDepth(); };
  events_.emplace_back(run.lifeLost.connect(keep));
  events_.emplace_back(run.left.connect(keep));
}

void HUDPanels::onFirstActivation() {
  if (statsRead_) return;
  statsRead_ = true;
  if (ServiceStore* store = localServiceStore(engine())) {
    auto stats = store->stats();
    BestRun = int(stats[LifetimeStats::kBestRun]);
    BestDepth = float(stats[LifetimeStats::kBestDepth]);
  }
  if (Best) Best->SetInt(BestRun);
  if (BestDepthLabel) BestDepthLabel->SetInt(int(std::lround(BestDepth)));
}

void HUDPanels::keepDepth() {
  if (RunDepth <= 0) return;
  if (ServiceStore* store = localServiceStore(engine()))
    (void)store->changeStats({{LifetimeStats::kBestDepth, std::llround(RunDepth), true}});
}

float HUDPanels::depthOf(float y) const {
  return player ? player->StartingPoint.y - y : 0.0f;
}

void HUDPanels::SetScore(int ScoreValue) {
  if (Points) Points->SetInt(ScoreValue);
  const PointsSystem* points = player ? player->points.get() : nullptr;
  const int run = points ? points->PointsEarnedThisRun : 0;
  if (RunPoints) RunPoints->SetText(std::string_view("+" + std::to_string(run)));
  if (Best) {
    Best->SetInt(std::max(BestRun, run));
    Best->color = run > BestRun ? BeatenColor : bestColor_;
  }
}

void HUDPanels::SetScoreMult(float ScoreMult) {
  if (Multiplier) Multiplier->SetFloat(ScoreMult + 1);
}
void HUDPanels::SetGlitch(int RemainingGlitches) {
  show(Glitches, RemainingGlitches);
}
void HUDPanels::SetBounceCount(int n) {
  show(Bounces, n);
}
void HUDPanels::SetBreakCount(int n) {
  show(Breaks, n);
}
void HUDPanels::SetLifeCount(int n) {
  show(Lives, n);
}

void HUDPanels::placeMark(Object& mark, float depth) {
  auto* rect = mark.getComponent<AnchoredRect>();
  const Object* bar = Ruler.get();
  if (!rect || !bar || LapDepth <= 0) return;
  const AnchoredRect* barRect = bar->getComponent<AnchoredRect>();
  const float height = barRect ? barRect->size.y : 0.0f;
  const float at = std::clamp(depth / LapDepth, 0.0f, 1.0f) * height;
  Vec2 offset = rect->offset();
  if (offset.y != at) rect->setOffset({offset.x, at});
}

void HUDPanels::onFrame() {
  if (!player) return;
  const float y = player->object().position().y;
  const float depth = depthOf(y);
  RunDepth = std::max(RunDepth, depth);

  // The checkpoints of the sections loaded now; those seen before keep their marks.
  const CheckpointManager* manager = player->checkpointManager.get();
  const std::string* section = levels && !levels->scenes.empty() ? &levels->scenes.front() : nullptr;
  float sectionFrom = -1;
  if (manager)
    for (size_t i = 0; i < manager->checkpointLocs.size(); ++i)
      if (const Checkpoint* c = manager->checkpointLocs[i].get()) {
        const float d = depthOf(c->object().position().y);
        checkpointDepths_[i] = d;
        LapDepth = std::max(LapDepth, d);
        if (d <= depth && d > sectionFrom && c->object().scene()) {
          sectionFrom = d;
          section = &c->object().scene()->name;
        }
      }
  for (auto [i, d] : checkpointDepths_)
    if (i < CheckpointMarks.size() && CheckpointMarks[i]) {
      CheckpointMarks[i]->setActive(true);
      placeMark(*CheckpointMarks[i], d);
    }
  if (PlayerMark) placeMark(*PlayerMark, depth);
  if (BestMark) {
    BestMark->setActive(BestDepth > 0);
    placeMark(*BestMark, BestDepth);
  }
  const int shownDepth = int(std::lround(std::max(depth, 0.0f)));
  if (Depth && shownDepth != shownDepth_) Depth->SetInt(shownDepth_ = shownDepth);
  // As the best run's label does: the deepest point ever, marked once this run goes below the old one.
  const int deepest = int(std::lround(std::max(BestDepth, RunDepth)));
  if (BestDepthLabel && deepest != shownDeepest_) {
    BestDepthLabel->SetInt(shownDeepest_ = deepest);
    BestDepthLabel->color = RunDepth > BestDepth ? BeatenColor : bestDepthColor_;
  }
  if (Section && section && *section != shownSection_) {
    shownSection_ = *section;
    std::string name = *section;
    if (levels) {
      auto it = std::find(levels->scenes.begin(), levels->scenes.end(), *section);
      size_t index = size_t(it - levels->scenes.begin());
      if (it != levels->scenes.end() && index < SectionNames.size()) name = SectionNames[index];
    }
    Section->SetText(std::string_view(name));
  }
}

void HUDPanels::describe(Describe<HUDPanels>& d) {
  d.field("Points", &HUDPanels::Points)
      .field("RunPoints", &HUDPanels::RunPoints)
      .field("Best", &HUDPanels::Best)
      .field("Multiplier", &HUDPanels::Multiplier)
      .field("Section", &HUDPanels::Section)
      .field("Lives", &HUDPanels::Lives)
      .field("Bounces", &HUDPanels::Bounces)
      .field("Breaks", &HUDPanels::Breaks)
      .field("Glitches", &HUDPanels::Glitches)
      .field("Ruler", &HUDPanels::Ruler)
      .field("CheckpointMarks", &HUDPanels::CheckpointMarks)
      .field("PlayerMark", &HUDPanels::PlayerMark)
      .field("BestMark", &HUDPanels::BestMark)
      .field("Depth", &HUDPanels::Depth)
      .field("BestDepthLabel", &HUDPanels::BestDepthLabel)
      .field("SectionNames", &HUDPanels::SectionNames)
      .field("BeatenColor", &HUDPanels::BeatenColor)
      .field("BestRun", &HUDPanels::BestRun)
      .field("BestDepth", &HUDPanels::BestDepth)
      .field("LapDepth", &HUDPanels::LapDepth)
      .field("RunDepth", &HUDPanels::RunDepth);
  d.op("SetScore", &HUDPanels::SetScore)
      .op("SetScoreMult", &HUDPanels::SetScoreMult)
      .op("SetGlitch", &HUDPanels::SetGlitch)
      .op("SetBounceCount", &HUDPanels::SetBounceCount)
      .op("SetBreakCount", &HUDPanels::SetBreakCount)
      .op("SetLifeCount", &HUDPanels::SetLifeCount);
}

BF_COMPONENT(HUDPanels)

}  // namespace bf
