// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// State 3: the player has run out of bounces and glitches, met spikes without shields, or was killed from the
// debug panel. On entry it is frozen and made invulnerable, the death is reported to the achievements and the
// leaderboard, the progression file is saved, a death sound plays and the shape breaks into its death pieces,
// which fall apart physically. After kDelay seconds of game time a life is spent and the player respawns in
// Idle at its last checkpoint (Exit), or, with no life left, the run ends: the run-end screens, a video ad
// when the device is online, the game-over music, and the player's object switched off for good.
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "player/IState.h"

namespace bf {

class PlayerDead_State : public IState {
 public:
  using IState::IState;

  static constexpr float kDelay = 3.0f;  // seconds of game time before the respawn or the end of the run

  float delay = 0;       // seconds since entering, counted in physics steps
  float bounciness = 0;  // the player collider's bounciness before death, given back on exit

  void Enter() override;
  void Execute() override;
  void Exit() override;
  const char* name() const override { return kDeadName.data(); }

  // This death's progress to the achievements: the points since the previous death, the course reached, the
  // run's points and the breakables broken in the run so far.
  void CheckAchievements();
  // The all-time points total to the leaderboard.
  void UpdateLeaderboards();

  // Where the respawn puts the player: item checkPoint - 1 of the checkpoints' positions (CheckPoint counts
  // the checkpoints passed from 1), at z 0. With no such item (no checkpoint passed since the start or the
  // last loop, a number past the list, or a checkpoint whose section is no longer loaded) it is the run's
  // starting point, so that a death during the opening or on a course without checkpoints still brings the
  // shape back into play.
  static Vec3 respawnPoint(int checkPoint, const std::vector<std::optional<Vec3>>& checkpointLocs,
                           Vec3 startingPoint);

 private:
  void endRun();
  void spendLife();
};

}  // namespace bf
