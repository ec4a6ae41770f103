// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/LocalGameServices.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/services/ServicePanels.h"
#include "platform/services/Social.h"

namespace bf {

LocalGameServices::LocalGameServices(Engine& engine, Social& social) : engine_(engine), social_(social) {}

void LocalGameServices::initialize(const GameServicesConfig& config) {
  if (store_) {
    engine_.log().warning("[services] the game-services client is already initialized");
    return;
  }
  auto defs = loadServiceDefinitions(engine_.assets().pathOf(config.definitionsFile));
  if (defs)
    defs_ = std::move(defs.value());
  else
    engine_.log().error("[services] " + defs.error() + "; achievements and leaderboards are unknown");
  store_ =
      std::make_unique<ServiceStore>(engine_.log(), engine_.app().dataFolder() + "/" + config.databaseFile);
  engine_.log().info("[services] game services initialized (" + store_->path() + ")");
}

void LocalGameServices::activate() {
  social_.setActive(this);
}

void LocalGameServices::debug(const std::string& line) {
  if (debug_) engine_.log().info(line);
}

// Guards each method that reads store_; `what` opens the warning, so it is worded as the start of
// a sentence.
bool LocalGameServices::usable(const char* what) {
  if (store_) return true;
  engine_.log().warning(std::string("[services] ") + what +
                        " before the game-services client was initialized: ignored");
  return false;
}

void LocalGameServices::authenticate(std::function<void(bool success)> done) {
  bool ready = usable("sign-in");
  // An uninitialized client fails even when success is scripted. Once initialized, a script wins
  // over the offline state, so a scripted success works offline.
  bool ok = ready && scriptedSignIn_.value_or(!engine_.app().offline());
  std::string why = !ready ? "not initialized" : scriptedSignIn_ ? "scripted" : "the game runs offline";
  // The outcome is captured now, so changing the script before delivery does not alter a sign-in
  // already requested. signedIn_ is set before `done` runs, so the callback sees the new state.
  pending_.push_back([this, ok, why, done = std::move(done)] {
    signedIn_ = ok;
    debug(ok ? "[services] the local player is signed in" : "[services] sign-in failed (" + why + ")");
    if (done) done(ok);
  });
}

void LocalGameServices::deliver() {
  if (store_) store_->retryKept();
  std::vector<std::function<void()>> now;
  now.swap(pending_);
  for (auto& f : now) {
    try {
      f();
    } catch (const std::exception& e) {
      engine_.log().error(std::string("[services] a sign-in callback failed: ") + e.what());
    }
  }
}

const AchievementDef* LocalGameServices::achievementFor(const std::string& id) {
  const AchievementDef* a = defs_.achievement(id);
  if (!a) engine_.log().warning("[services] unknown achievement \"" + id + "\": report ignored");
  return a;
}

void LocalGameServices::logSteps(const AchievementDef& a, std::optional<int64_t> after) {
  // Without a count from the store there is nothing to log.
  if (!after) return;
  debug("[services] achievement \"" + a.name + "\": " + std::to_string(*after) + " / " +
        std::to_string(a.steps) + (*after >= a.steps ? ", unlocked" : ""));
}

void LocalGameServices::reportProgress(const std::string& achievementId, double percent) {
  if (!usable("an achievement report")) return;
  const AchievementDef* a = achievementFor(achievementId);
  if (!a) return;
  // Written as a negation so that NaN, which fails every comparison, is refused along with
  // negatives.
  if (!(percent >= 0)) {
    engine_.log().warning("[services] progress of \"" + achievementId +
                          "\" must be 0 percent or more: ignored");
    return;
  }
  // Percent above 100 counts as 100. Rounding up keeps a rounded percentage from losing a step:
  // 33.3 percent of 3 steps is 0.999 and becomes 1, where truncation would give 0.
  double wanted = std::ceil(std::min(percent, 100.0) / 100.0 * double(a->steps));
  logSteps(*a, store_->raiseSteps(achievementId, int64_t(wanted), a->steps));
}

void LocalGameServices::incrementAchievement(const std::string& achievementId, int steps) {
  if (!usable("an achievement increment")) return;
  const AchievementDef* a = achievementFor(achievementId);
  if (!a) return;
  // Zero is accepted and passed on to the store.
  if (steps < 0) {
    engine_.log().warning("[services] increment of \"" + achievementId + "\" by " + std::to_string(steps) +
                          " steps: only 0 or more can be added; ignored");
    return;
  }
  logSteps(*a, store_->addSteps(achievementId, steps, a->steps));
}

void LocalGameServices::reportScore(int64_t score, const std::string& leaderboardId) {
  if (!usable("a score")) return;
  const LeaderboardDef* board = defs_.leaderboard(leaderboardId);
  if (!board) {
    engine_.log().warning("[services] unknown leaderboard \"" + leaderboardId + "\": score ignored");
    return;
  }
  if (store_->addScore(leaderboardId, score))
    debug("[services] score " + std::to_string(score) + " on \"" + board->name + "\"");
}

void LocalGameServices::showAchievementsPanel() {
  if (!usable("the achievements panel")) return;
  // The earlier panel goes first, so repeated calls do not stack panels, and the new one is built
  // from the steps stored now. The reference is empty if no panel is open.
  if (achievementsPanel_) engine_.remove(*achievementsPanel_);
  achievementsPanel_ = &openAchievementsPanel(engine_, defs_, store_->allSteps());
}

void LocalGameServices::showLeaderboardPanel() {
  if (!usable("the leaderboard panel")) return;
  if (defs_.leaderboards.empty()) {
    engine_.log().warning("[services] no leaderboard is defined: nothing to show");
    return;
  }
  const LeaderboardDef& board = defs_.leaderboards.front();
  if (leaderboardPanel_) engine_.remove(*leaderboardPanel_);
  // The one local player, once, at their best.
  std::vector<std::pair<std::string, int64_t>> best;
  for (int64_t score : store_->topScores(board.id, 1)) best.emplace_back(defs_.playerName, score);
  leaderboardPanel_ = &openLeaderboardPanel(engine_, board, best);
}

void LocalGameServices::showTablePanel(const std::string& name, const std::string& title,
                                       const std::vector<std::pair<std::string, std::string>>& rows,
                                       const std::string& empty, int highlight) {
  // Needs no usable check: the rows come from the caller and the store is not touched, so this
  // works before initialize too.
  if (tablePanel_) engine_.remove(*tablePanel_);
  tablePanel_ = &openTablePanel(engine_, name, title, rows, empty, highlight);
}

}  // namespace bf
