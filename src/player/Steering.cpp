#include "player/Steering.h"

#include "platform/core/Engine.h"
#include "player/Controller.h"
#include "player/Player.h"

namespace bf {

void steerFromKeys(Player& player) {
  const Input& in = player.engine().input();
  Controller& c = *player.controller;
  if (in.getKey(Key::A)) c.HorizontalMovement(0);
  if (in.getKeyUp(Key::A)) c.HorizontalMovement(1);
  if (in.getKey(Key::D)) c.HorizontalMovement(2);
  if (in.getKeyUp(Key::D)) c.HorizontalMovement(3);
}

}  // namespace bf
