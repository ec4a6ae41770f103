// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/LifetimeStats.h"

#include <cmath>
#include <fmt/core.h>

#include "attributes/PointsSystem.h"
#include "platform/core/Engine.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/ServiceStore.h"
#include "platform/services/ServicesSystem.h"
#include "player/Player.h"
#include "services/LocalStore.h"

namespace bf {

namespace {

void save(Engine& engine, const std::vector<ServiceStore::StatChange>& changes) {
  if (ServiceStore* store = localServiceStore(engine)) (void)store->changeStats(changes);
}

std::string duration(int64_t seconds) {
  return fmt::format("{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// What the player's life has done since its tally started: the changes to keep, `first` leading them.
std::vector<ServiceStore::StatChange> lifeChanges(const Player& player, ServiceStore::StatChange first) {
  const LifeTally& t = player.tally;
  return {first,
          {LifetimeStats::kDistance, std::llround(t.distance)},
          {LifetimeStats::kBreakables, player.BrokenObjects - t.brokenBefore},
          {LifetimeStats::kGlitches, t.glitches},
          {LifetimeStats::kCheckpoints, t.checkpoints},
          {LifetimeStats::kLoops, t.loops},
          {LifetimeStats::kSeconds, std::llround(t.seconds)}};
}

}  // namespace

void LifetimeStats::recordDeath(Player& player) {
  auto changes = lifeChanges(player, {kDeaths, 1});
  changes.push_back({kPoints, player.points->PointsEarnedBeforeDeath});
  save(player.engine(), changes);
  player.tally.restart(player.BrokenObjects);
}

void LifetimeStats::recordAbandonedRun(Player& player) {
  save(player.engine(), lifeChanges(player, {kRuns, 1}));
  player.tally.restart(player.BrokenObjects);
}

void LifetimeStats::recordRunEnd(Player& player) {
  save(player.engine(), {{kRuns, 1}, {kBestRun, player.points->PointsEarnedThisRun, true}});
  // The player's own recent runs are theirs to see here; a leaderboard keeps only their best.
  if (ServiceStore* store = localServiceStore(player.engine())) (void)store->addRecentRun(player.points->PointsEarnedThisRun);
}

std::vector<std::pair<std::string, std::string>> LifetimeStats::rows(const std::map<std::string, int64_t>& stats) {
  auto at = [&](const char* name) {
    auto it = stats.find(name);
    return it == stats.end() ? int64_t(0) : it->second;
  };
  auto count = [&](const char* name) { return std::to_string(at(name)); };
  return {{"Runs", count(kRuns)},
          {"Deaths", count(kDeaths)},
          {"Distance fallen", fmt::format("{} m", at(kDistance))},
          {"Points earned", count(kPoints)},
          {"Breakables broken", count(kBreakables)},
          {"Glitches used", count(kGlitches)},
          {"Checkpoints passed", count(kCheckpoints)},
          {"Loops", count(kLoops)},
          {"Best run", fmt::format("{} pts", at(kBestRun))},
          {"Time played", duration(at(kSeconds))}};
}

std::vector<std::pair<std::string, std::string>> LifetimeStats::rows(const std::map<std::string, int64_t>& stats,
                                                                     const std::vector<int64_t>& recent) {
  auto out = rows(stats);
  for (size_t i = 0; i < recent.size(); ++i)
    out.emplace_back(i == 0 ? std::string("Last run") : fmt::format("Last run - {}", i), fmt::format("{} pts", recent[i]));
  return out;
}

void LifetimeStats::OpenStatistics() {
  ServiceStore* store = localServiceStore(engine());
  if (!store) return;
  engine().system<ServicesSystem>().localGameServices().showTablePanel("StatisticsPanel", "Statistics",
                                                                      rows(store->stats(), store->recentRuns()), "");
}

void LifetimeStats::describe(Describe<LifetimeStats>& d) {
  d.op("OpenStatistics", &LifetimeStats::OpenStatistics);
}

BF_COMPONENT(LifetimeStats)

}  // namespace bf
