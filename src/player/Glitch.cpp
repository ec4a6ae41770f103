// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/Glitch.h"

#include "attributes/PlayerStats.h"
#include "attributes/TimeManager.h"
#include "player/Player.h"
#include "screens/HUD.h"

namespace bf {

void useGlitch(Player& player) {
  // The caller must already know that stats exists and that Glitches is at least 1.
  PlayerStats& stats = *player.stats;
  stats.Glitches -= 1;
  player.tally.glitches += 1;
  player.playEffect(6);
  if (player.hUD) player.hUD->SetGlitch(stats.Glitches);
  if (player.timeManager) player.timeManager->slowmoAction(kGlitchSlowmo);
  player.animBool("IsGlitch", true);
  player.EnterNewState(kFlying);
}

}  // namespace bf
