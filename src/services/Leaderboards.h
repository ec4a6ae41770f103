// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Posts the lifetime points total to the game's one leaderboard and opens the leaderboard panel.
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace bf {

class Leaderboards : public Component {
 public:
  void OpenLeaderboard();
  // The score is widened to 64 bits, as the service keeps scores.
  void UpdateScore(int Score);

  static void describe(Describe<Leaderboards>& d);
};

}  // namespace bf
