// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game-services client: sign-in of the local user, achievements, leaderboards and the client's own panels.
// The game sets one up, activates it as its social service (Social.h) and then reports through that; a report
// never waits and gives nothing back. Callbacks arrive on the main thread, between frames.
#include <cstdint>
#include <functional>
#include <string>

namespace bf {

// A client's configuration: each option has the value the client uses when nothing is set.
struct GameServicesConfig {
  std::string databaseFile = "services.db";                     // in the data folder
  std::string definitionsFile = "services/game_services.json";  // under assets/
};

class GameServicesClient {
 public:
  virtual ~GameServicesClient() = default;

  virtual void initialize(const GameServicesConfig& config) = 0;
  virtual void setDebugLogging(bool on) = 0;
  // Makes this client the engine's social service, which the game's generic reports and panels go to.
  virtual void activate() = 0;
  // Signs the local user in; `done` gets the outcome later, on the main thread.
  virtual void authenticate(std::function<void(bool success)> done) = 0;

  // Progress of an achievement in percent (100 unlocks it).
  virtual void reportProgress(const std::string& achievementId, double percent) = 0;
  // Adds steps to an achievement that is unlocked by a number of steps.
  virtual void incrementAchievement(const std::string& achievementId, int steps) = 0;
  virtual void reportScore(int64_t score, const std::string& leaderboardId) = 0;

  virtual void showAchievementsPanel() = 0;
  virtual void showLeaderboardPanel() = 0;
};

}  // namespace bf
