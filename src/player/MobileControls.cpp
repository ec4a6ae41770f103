// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/MobileControls.h"

#include "attributes/PlayerStats.h"
#include "platform/core/Engine.h"
#include "player/Controller.h"
#include "player/FindPlayer.h"
#include "player/Glitch.h"
#include "player/Player.h"

namespace bf {

void MobileControls::onCreate() {
  player = findTaggedPlayer(engine());
}

void MobileControls::onFrame() {
  if (isMoving && player && (player->curState == kFallingName || player->curState == kFlyingName))
    player->controller->HorizontalMovement(HIndex);
  VertTimer += engine().time().delta();
}

void MobileControls::Launch() {
  if (player && player->curState == kIdleName) player->controller->Launch();
}

void MobileControls::SetHorizontalIndex(int index) {
  HIndex = index;
}

void MobileControls::UpdateMovement(bool isNowMoving) {
  isMoving = isNowMoving;
}

void MobileControls::Glitch() {
  if (!player || !player->stats) return;
  if (player->curState != kFallingName && player->curState != kStunnedName) return;
  // The wait is strict: at exactly 3 seconds the glitch is still refused.
  if (player->stats->Glitches < 1 || VertTimer <= kGlitchWait) return;
  useGlitch(*player);
  // Reset only after a glitch was used, so a refused press does not lengthen the wait.
  VertTimer = 0;
}

void MobileControls::Pause() {
  if (!player) return;
  const std::string& s = player->curState;
  // Pause(true) means resume. The state decides the direction, so one button serves both.
  if (s == kPauseName)
    player->controller->Pause(true);
  else if (s == kIdleName || s == kFallingName || s == kStunnedName)
    player->controller->Pause(false);
}

void MobileControls::describe(Describe<MobileControls>& d) {
  d.field("player", &MobileControls::player)
      .field("isMoving", &MobileControls::isMoving)
      .field("HIndex", &MobileControls::HIndex)
      .field("VertTimer", &MobileControls::VertTimer);
  d.op("Launch", &MobileControls::Launch)
      .op("SetHorizontalIndex", &MobileControls::SetHorizontalIndex)
      .op("UpdateMovement", &MobileControls::UpdateMovement)
      .op("Glitch", &MobileControls::Glitch)
      .op("Pause", &MobileControls::Pause);
}

BF_COMPONENT(MobileControls)

}  // namespace bf
