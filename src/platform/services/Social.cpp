// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/Social.h"

#include "platform/core/Log.h"
#include "platform/services/GameServicesClient.h"

namespace bf {

const char* reportKindName(ServiceReport::Kind k) {
  switch (k) {
    case ServiceReport::Kind::Progress:
      return "progress";
    case ServiceReport::Kind::Increment:
      return "increment";
    case ServiceReport::Kind::Score:
      return "score";
  }
  return "?";
}

void Social::record(ServiceReport r) {
  reports_.push_back(std::move(r));
  if (reports_.size() > kRecordLimit) {
    reports_.pop_front();
    ++dropped_;
    // taken_ counts from the front, so it moves with the removal: with 4096 stored and 4000 taken,
    // one more report leaves it at 3999 and the next take returns 97.
    if (taken_ > 0) --taken_;
  }
}

bool Social::reachable() {
  if (active_) return true;
  if (!warned_)
    log_.warning("[services] no game-services client is active yet: reports and panels go nowhere");
  warned_ = true;
  return false;
}

void Social::reportProgress(const std::string& achievementId, double percent) {
  record({achievementId, ServiceReport::Kind::Progress, percent});
  if (reachable()) active_->reportProgress(achievementId, percent);
}

void Social::incrementAchievement(const std::string& achievementId, int steps) {
  record({achievementId, ServiceReport::Kind::Increment, steps});
  if (reachable()) active_->incrementAchievement(achievementId, steps);
}

void Social::reportScore(int64_t score, const std::string& leaderboardId) {
  record({leaderboardId, ServiceReport::Kind::Score, score});
  if (reachable()) active_->reportScore(score, leaderboardId);
}

void Social::showAchievementsPanel() {
  if (reachable()) active_->showAchievementsPanel();
}

void Social::showLeaderboardPanel() {
  if (reachable()) active_->showLeaderboardPanel();
}

std::vector<ServiceReport> Social::takeReports() {
  std::vector<ServiceReport> out(reports_.begin() + long(taken_), reports_.end());
  taken_ = reports_.size();
  return out;
}

}  // namespace bf
