// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/Controller.h"

#include "attributes/PlayerStats.h"
#include "platform/core/Engine.h"
#include "player/Ads.h"
#include "player/Player.h"
#include "player/StateNames.h"

namespace bf {

void Controller::Launch() {
  player->addImpulse({0, -10, 0});
  player->EnterNewState(kFalling);
  player->playEffect(player->engine().cosmeticRandom().range(7, 9));
}

void Controller::HorizontalMovement(int index) {
  // With Control 3 and the default factors, control is 6 and push is 10 + 6 × 1 = 16. Without
  // stats, control is 0 and push is power alone.
  control = player->stats ? player->stats->Control * controlMult : 0;
  const float push = power + control * powerMult;
  switch (index) {
    case 0:
      player->addForce({-push, 0, 0});
      break;
    case 1:
      // Left was released, so the nudge goes right; it changes the velocity directly, once per
      // call.
      player->setVelocity(player->velocity() + Vec3(control, 0, 0));
      break;
    case 2:
      player->addForce({push, 0, 0});
      break;
    case 3:
      player->setVelocity(player->velocity() + Vec3(-control, 0, 0));
      break;
    default:
      break;
  }
}

void Controller::Pause(bool isPaused) {
  player->playEffect(9);
  showBanner(player->engine());
  if (!isPaused) {
    player->EnterNewState(kPause);
    return;
  }
  // Each EnterNewState below records "PlayerPause_State" as the last state, so at most one of them runs.
  if (player->lastState == kIdleName) player->EnterNewState(kIdle);
  if (player->lastState == kFallingName) player->EnterNewState(kFalling);
  if (player->lastState == kStunnedName) player->EnterNewState(kStunned);
}

json FieldCodec<Controller>::save(const Controller& c) {
  return {
      {"control", c.control}, {"controlMult", c.controlMult}, {"power", c.power}, {"powerMult", c.powerMult}};
}

Status FieldCodec<Controller>::load(const json& j, Controller& c, const LoadContext&) {
  if (!j.is_object()) return Status::fail("expected an object of control, controlMult, power and powerMult");
  for (auto [key, member] :
       {std::pair{"control", &Controller::control}, std::pair{"controlMult", &Controller::controlMult},
        std::pair{"power", &Controller::power}, std::pair{"powerMult", &Controller::powerMult}}) {
    if (!j.contains(key) || !j[key].is_number())
      return Status::fail(std::string(key) + ": expected a number");
    // Members are written as they are checked, so a bad power returns a failure with control and
    // controlMult already replaced.
    c.*member = j[key].get<float>();
  }
  return {};
}

}  // namespace bf
