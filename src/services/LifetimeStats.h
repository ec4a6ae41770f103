// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's lifetime statistics, kept by the local game services (ServiceStore). A run's events add to
// them (run/RunStatistics.cpp); the statistics panel of the main menu shows them (OpenStatistics, on its
// "STATS" button).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace bf {

class LifetimeStats : public Component {
 public:
  // The statistics' names in the store.
  static constexpr const char* kRuns = "runs";
  static constexpr const char* kDeaths = "deaths";
  static constexpr const char* kDistance = "distance";  // world units fallen
  static constexpr const char* kPoints = "points";
  static constexpr const char* kBreakables = "breakables";
  static constexpr const char* kGlitches = "glitches";
  static constexpr const char* kCheckpoints = "checkpoints";
  static constexpr const char* kLoops = "loops";
  static constexpr const char* kBestRun = "best_run";  // the most points of one run
  // World units below the start, the deepest a run reached (kept by the display's panels, HUDPanels).
  static constexpr const char* kBestDepth = "best_depth";
  static constexpr const char* kSeconds = "seconds";  // of play

  // The panel's rows (label, value as shown), in the panel's order; a statistic never kept shows as 0.
  static std::vector<std::pair<std::string, std::string>> rows(const std::map<std::string, int64_t>& stats);
  // The same, then the points of the player's recent runs (latest first): "Last run", "Last run - 1"...
  static std::vector<std::pair<std::string, std::string>> rows(const std::map<std::string, int64_t>& stats,
                                                               const std::vector<int64_t>& recent);

  void OpenStatistics();
  static void describe(Describe<LifetimeStats>& d);
};

}  // namespace bf
