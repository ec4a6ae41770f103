// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's social service: the generic front through which the game reports achievements and scores and
// opens the panels. It forwards to the game-services client activated on it, and keeps a record of every
// report made (identifier, kind, value) for tests and the scenario driver. Before any client is activated
// reports go nowhere; that is said once in a warning line.
#include <cstdint>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bf {

class GameServicesClient;
class Log;

struct ServiceReport {
  enum class Kind { Progress, Increment, Score };
  std::string id;
  Kind kind;
  nlohmann::json value;  // percent for progress, steps for an increment, the 64-bit score for a score
  bool operator==(const ServiceReport&) const = default;
};
const char* reportKindName(ServiceReport::Kind k);  // "progress", "increment", "score"

class Social {
 public:
  static constexpr size_t kRecordLimit = 4096;  // oldest reports are dropped past this

  explicit Social(Log& log) : log_(log) {}

  void setActive(GameServicesClient* client) { active_ = client; }
  GameServicesClient* active() const { return active_; }

  void reportProgress(const std::string& achievementId, double percent);
  void incrementAchievement(const std::string& achievementId, int steps);
  void reportScore(int64_t score, const std::string& leaderboardId);
  void showAchievementsPanel();
  void showLeaderboardPanel();

  const std::deque<ServiceReport>& reports() const { return reports_; }
  // Reports since the last take, oldest first.
  std::vector<ServiceReport> takeReports();
  size_t dropped() const { return dropped_; }

 private:
  void record(ServiceReport r);
  bool reachable();

  Log& log_;
  GameServicesClient* active_ = nullptr;
  std::deque<ServiceReport> reports_;
  size_t taken_ = 0;  // reports at the front already taken
  size_t dropped_ = 0;
  bool warned_ = false;
};

}  // namespace bf
