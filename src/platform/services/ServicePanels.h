// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The local game-services client's own panels, drawn over the running game with our widgets: the achievements
// (name, description, steps done of steps total, unlocked or not) and a leaderboard's best local scores. Each
// is a screen of its own ("AchievementsPanel", "LeaderboardPanel") with a "Close" button; Escape closes it
// too.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/services/ServiceDefinitions.h"

namespace bf {

class Engine;
class Object;

// Sits on a panel's top object; its Close button calls Close.
class ServicesPanel : public Component {
 public:
  void Close();
  static void describe(Describe<ServicesPanel>& d);
};

inline constexpr int kPanelSortingOrder = 900;  // over the game's own canvases, under a full-screen ad
inline constexpr int kLeaderboardRows = 10;

// `steps` holds the steps done of each achievement that has some.
Object& openAchievementsPanel(Engine& engine, const ServiceDefinitions& defs,
                              const std::map<std::string, int64_t>& steps);
// `best` holds each player once with their best score, highest first; only the first kLeaderboardRows are
// listed. A player's other scores are no places on a board.
Object& openLeaderboardPanel(Engine& engine, const LeaderboardDef& board,
                             const std::vector<std::pair<std::string, int64_t>>& best);

// A panel of labelled values (a name and its value on each row), `empty` shown when there are none; the
// screen is named `name`. The row at `highlight` stands out (none when it is out of range).
Object& openTablePanel(Engine& engine, const std::string& name, const std::string& title,
                       const std::vector<std::pair<std::string, std::string>>& rows, const std::string& empty,
                       int highlight = -1);

}  // namespace bf
