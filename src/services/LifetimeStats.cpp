// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/LifetimeStats.h"

#include <fmt/core.h>

#include "platform/core/Engine.h"
#include "platform/core/Translation.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/ServiceStore.h"
#include "platform/services/ServicesSystem.h"
#include "services/LocalStore.h"

namespace bf {

namespace {

// Hours are not wrapped into days: 3725 gives 1:02:05 and 360000 gives 100:00:00.
std::string duration(int64_t seconds) {
  return fmt::format("{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> LifetimeStats::rows(
    const std::map<std::string, int64_t>& stats) {
  auto at = [&](const char* name) {
    auto it = stats.find(name);
    return it == stats.end() ? int64_t(0) : it->second;
  };
  auto count = [&](const char* name) { return std::to_string(at(name)); };
  return {{tr("Runs"), count(kRuns)},
          {tr("Deaths"), count(kDeaths)},
          {tr("Distance fallen"), trFormat("{} m", at(kDistance))},
          {tr("Points earned"), count(kPoints)},
          {tr("Breakables broken"), count(kBreakables)},
          {tr("Glitches used"), count(kGlitches)},
          {tr("Checkpoints passed"), count(kCheckpoints)},
          {tr("Loops"), count(kLoops)},
          {tr("Best run"), trFormat("{} pts", at(kBestRun))},
          {tr("Time played"), duration(at(kSeconds))}};
}

std::vector<std::pair<std::string, std::string>> LifetimeStats::rows(
    const std::map<std::string, int64_t>& stats, const std::vector<int64_t>& recent) {
  auto out = rows(stats);
  for (size_t i = 0; i < recent.size(); ++i)
    out.emplace_back(i == 0 ? tr("Last run") : trFormat("Last run - {}", i), trFormat("{} pts", recent[i]));
  return out;
}

void LifetimeStats::OpenStatistics() {
  ServiceStore* store = localServiceStore(engine());
  if (!store) return;
  engine().system<ServicesSystem>().localGameServices().showTablePanel(
      "StatisticsPanel", tr("Statistics"), rows(store->stats(), store->recentRuns()), "");
}

void LifetimeStats::describe(Describe<LifetimeStats>& d) {
  d.op("OpenStatistics", &LifetimeStats::OpenStatistics);
}

BF_COMPONENT(LifetimeStats)

}  // namespace bf
