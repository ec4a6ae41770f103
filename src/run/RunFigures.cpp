// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/RunFigures.h"

#include "attributes/PointsSystem.h"
#include "platform/services/ServiceStore.h"
#include "player/Player.h"
#include "player/RunEvents.h"
#include "services/LifetimeStats.h"
#include "services/LocalStore.h"

namespace bf {

namespace {

void listen(Engine& engine, RunEvents& events) {
  (void)events.started.connect([&engine](Player&) {
    int64_t best = 0;
    if (ServiceStore* store = localServiceStore(engine)) {
      auto stats = store->stats();
      if (auto it = stats.find(LifetimeStats::kBestRun); it != stats.end()) best = it->second;
    }
    engine.system<RunBest>().before = best;
  });
}

}  // namespace

RunFigures RunFigures::atEndOf(const Player& player) {
  const LifeTally::Lives& run = player.tally.before;
  RunFigures f;
  f.distance = run.distance;
  f.seconds = run.seconds;
  f.checkpoints = run.checkpoints;
  f.breakables = player.BrokenObjects;
  f.points = player.points ? player.points->PointsEarnedThisRun : 0;
  f.bestBefore = player.engine().system<RunBest>().before;
  return f;
}

BF_RUN_LISTENER(&listen)

}  // namespace bf
