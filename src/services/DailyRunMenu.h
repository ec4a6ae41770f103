// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The daily run's side of the main menu: the "DAILY" button starts today's run (DailyRun.h) in the play
// scene, with the character and upgrades the player has, and the "DAILY BOARD" button beside the leaderboard
// shows the best score of each day, today's standing out (online: today's board of every player). Its
// creation ends a daily run that was under way: the menu is where a run is over.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace bf {

class DailyRunMenu : public Component {
 public:
  static constexpr int kDaysShown = 14;

  void StartDailyRun(const std::string& PlayScene);
  void OpenDailyBoard();

  void onCreate() override;
  static void describe(Describe<DailyRunMenu>& d);
};

}  // namespace bf
