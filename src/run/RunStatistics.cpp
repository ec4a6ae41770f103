// SPDX-License-Identifier: GPL-3.0-or-later
// The lifetime statistics' side of a run (services/LifetimeStats.h names them): each death adds what the life
// did (the Player's LifeTally and its run counters), each run end counts the run and keeps the best run, and
// a run left before its end counts as a run with its last life's distance, time, breakables, glitches,
// checkpoints and loops, but not as a death, nor its points, which only a death banks. Each change is one
// transaction of the local services' store, so a crash leaves all of it or none.
#include <cmath>

#include "attributes/PointsSystem.h"
#include "platform/services/ServiceStore.h"
#include "player/Player.h"
#include "player/RunEvents.h"
#include "services/LifetimeStats.h"
#include "services/LocalStore.h"

namespace bf {

namespace {

using S = LifetimeStats;

void save(Engine& engine, const std::vector<ServiceStore::StatChange>& changes) {
  if (ServiceStore* store = localServiceStore(engine)) (void)store->changeStats(changes);
}

// What the player's life has done since its tally started: the changes to keep, `first` leading them.
std::vector<ServiceStore::StatChange> lifeChanges(const Player& player, ServiceStore::StatChange first) {
  const LifeTally& t = player.tally;
  return {first,
          {S::kDistance, std::llround(t.distance)},
          {S::kBreakables, player.BrokenObjects - t.brokenBefore},
          {S::kGlitches, t.glitches},
          {S::kCheckpoints, t.checkpoints},
          {S::kLoops, t.loops},
          {S::kSeconds, std::llround(t.seconds)}};
}

void listen(Engine& engine, RunEvents& events) {
  // Before the Dead state clears the life's points.
  (void)events.lifeLost.connect([&engine](Player& player) {
    auto changes = lifeChanges(player, {S::kDeaths, 1});
    changes.push_back({S::kPoints, player.points->PointsEarnedBeforeDeath});
    save(engine, changes);
    player.tally.restart(player.BrokenObjects);
  });
  (void)events.checkpointPassed.connect([](Player& player, int) { player.tally.checkpoints += 1; });
  (void)events.ended.connect([&engine](Player& player) {
    save(engine, {{S::kRuns, 1}, {S::kBestRun, player.points->PointsEarnedThisRun, true}});
    // The player's own recent runs are theirs to see; a leaderboard keeps only their best.
    if (ServiceStore* store = localServiceStore(engine))
      (void)store->addRecentRun(player.points->PointsEarnedThisRun);
  });
  (void)events.left.connect([&engine](Player& player) {
    save(engine, lifeChanges(player, {S::kRuns, 1}));
    player.tally.restart(player.BrokenObjects);
  });
}

}  // namespace

BF_RUN_LISTENER(&listen)

}  // namespace bf
