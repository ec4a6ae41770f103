// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Leaderboards.h"

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/services/ServicesSystem.h"
#include "services/GameServiceIds.h"

namespace bf {

void Leaderboards::OpenLeaderboard() {
  engine().system<ServicesSystem>().social().showLeaderboardPanel();
}

void Leaderboards::UpdateScore(int Score) {
  engine().system<ServicesSystem>().social().reportScore(int64_t(Score),
                                                         GameServiceIds::leaderboard_leaderboard);
}

void Leaderboards::describe(Describe<Leaderboards>& d) {
  // Binds both methods under these names, so scenes can call them as operations; renaming one
  // breaks such calls.
  d.op("OpenLeaderboard", &Leaderboards::OpenLeaderboard).op("UpdateScore", &Leaderboards::UpdateScore);
}

BF_COMPONENT(Leaderboards)

}  // namespace bf
