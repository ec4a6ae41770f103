// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the local game-services client knows of the game's achievements and leaderboards: their identifiers,
// the texts its panels show and how many steps complete each achievement. Read from assets/services/ (data,
// not code), in the order the achievements panel lists them.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace bf {

struct AchievementDef {
  std::string id;
  std::string name;
  std::string description;
  int64_t steps = 1;  // steps that unlock it: 1 for a plain achievement, more for one reached by increments
};

struct LeaderboardDef {
  std::string id;
  std::string name;
};

struct ServiceDefinitions {
  std::string playerName = "Player";  // the local player's name on the leaderboard
  std::vector<AchievementDef> achievements;
  std::vector<LeaderboardDef> leaderboards;

  const AchievementDef* achievement(std::string_view id) const;
  const LeaderboardDef* leaderboard(std::string_view id) const;
};

// {"player": "...", "achievements": [{"id", "name", "description", "steps"}], "leaderboards": [{"id",
// "name"}]}. Errors name the file, the entry and what is wrong; identifiers must be unique and steps at
// least 1.
Result<ServiceDefinitions> parseServiceDefinitions(const nlohmann::json& j, const std::string& file);
Result<ServiceDefinitions> loadServiceDefinitions(const std::string& file);

}  // namespace bf
