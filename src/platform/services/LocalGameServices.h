// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game-services client embedded in the game, for a desktop with no account and no network. The local
// player signs in at once unless the game runs offline; achievements and the leaderboards are kept in an
// SQLite file in the data folder (ServiceStore) and shown in the client's own panels (ServicePanels.h).
// Reports made while signed out are kept as well: the progress belongs to this machine's player either way.
//
// For tests and the scenario driver the sign-in outcome can be scripted. The sign-in callback is delivered by
// deliver(), which ServicesSystem calls at the start of each frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/services/GameServicesClient.h"
#include "platform/services/ServiceDefinitions.h"
#include "platform/services/ServiceStore.h"

namespace bf {

class Engine;
class Object;
class Social;

class LocalGameServices : public GameServicesClient {
 public:
  LocalGameServices(Engine& engine, Social& social);

  void initialize(const GameServicesConfig& config) override;
  void setDebugLogging(bool on) override { debug_ = on; }
  void activate() override;
  void authenticate(std::function<void(bool success)> done) override;
  void reportProgress(const std::string& achievementId, double percent) override;
  void incrementAchievement(const std::string& achievementId, int steps) override;
  void reportScore(int64_t score, const std::string& leaderboardId) override;
  void showAchievementsPanel() override;
  void showLeaderboardPanel() override;

  // Opens a panel of labelled values (ServicePanels.h), in place of the one this opened before.
  void showTablePanel(const std::string& name, const std::string& title,
                      const std::vector<std::pair<std::string, std::string>>& rows, const std::string& empty,
                      int highlight = -1);

  void deliver();

  // nullopt: the natural outcome (success unless offline).
  void scriptSignIn(std::optional<bool> outcome) { scriptedSignIn_ = outcome; }
  bool initialized() const { return store_ != nullptr; }
  bool signedIn() const { return signedIn_; }
  bool debugLogging() const { return debug_; }
  const ServiceDefinitions& definitions() const { return defs_; }
  // The saved state; null until initialized.
  ServiceStore* store() { return store_.get(); }

 private:
  bool usable(const char* what);
  const AchievementDef* achievementFor(const std::string& id);
  void logSteps(const AchievementDef& a, std::optional<int64_t> after);
  void debug(const std::string& line);

  Engine& engine_;
  Social& social_;
  bool debug_ = false;
  bool signedIn_ = false;
  std::optional<bool> scriptedSignIn_;
  ServiceDefinitions defs_;
  std::unique_ptr<ServiceStore> store_;
  std::vector<std::function<void()>> pending_;
  Ref<Object> achievementsPanel_, leaderboardPanel_, tablePanel_;
};

}  // namespace bf
