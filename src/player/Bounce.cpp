// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/Bounce.h"

#include "attributes/PlayerStats.h"
#include "platform/core/Engine.h"
#include "player/BreakableScripts.h"
#include "player/Player.h"
#include "screens/HUD.h"

namespace bf {

void Bounce::SetUp(Player& p) {
  player = &p;
}

void Bounce::OnContact(Object& other) {
  if (other.hasTag("Obstacle") || other.hasTag("PowerUp")) return;
  PlayerStats& stats = *player->stats;

  if (other.hasTag("Breakable")) {
    BreakableScripts* breakable = other.findInAncestors<BreakableScripts>();
    if (!breakable) {
      player->engine().log().warning("[player] \"" + other.path() +
                                     "\" is tagged Breakable but has no BreakableScripts");
      return;
    }
    if (player->hasInvulnerablePU) {
      // The power-up breaks any surface at the first touch, spending nothing.
      breakable->breakableHealth = 1;
      breakable->Hit(*player);
      return;
    }
    if (stats.Breakability >= 1) {
      BreackAction();
      breakable->Hit(*player);
    } else if (stats.Bounciness >= 1) {
      BounceAction();
    } else {
      KillPlayer();
      return;
    }
    if (player->curState == kFlyingName) player->EnterNewState(kFalling);
    return;
  }

  if (lastHitObject.get() == &other) return;
  if (stats.Bounciness >= 1) {
    BounceAction();
    if (player->curState == kFlyingName) player->EnterNewState(kFalling);
  } else {
    KillPlayer();
  }
  lastHitObject = &other;
}

void Bounce::BounceAction() {
  PlayerStats& stats = *player->stats;
  stats.Bounciness -= 1;
  if (player->hUD) player->hUD->SetBounceCount(stats.Bounciness);
  player->playEffect(13);
}

void Bounce::BreackAction() {
  PlayerStats& stats = *player->stats;
  stats.Breakability -= 1;
  if (player->hUD) player->hUD->SetBreakCount(stats.Breakability);
  player->playEffect(13);
}

void Bounce::KillPlayer() {
  // With a glitch left, a player already stunned is left alone; entering Stunned again would make
  // a fresh state and restart its timers.
  if (player->stats->Glitches <= 0)
    player->EnterNewState(kDead);
  else if (player->curState != kStunnedName)
    player->EnterNewState(kStunned);
}

json FieldCodec<Bounce>::save(const Bounce& b) {
  return {{"lastHitObject", FieldCodec<Ref<Object>>::save(b.lastHitObject)}};
}

Status FieldCodec<Bounce>::load(const json& j, Bounce& b, const LoadContext& ctx) {
  if (!j.is_object() || !j.contains("lastHitObject"))
    return Status::fail("expected {\"lastHitObject\": path or null}");
  return FieldCodec<Ref<Object>>::load(j["lastHitObject"], b.lastHitObject, ctx);
}

}  // namespace bf
