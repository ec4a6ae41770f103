// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/FindPlayer.h"

#include "platform/core/Engine.h"
#include "player/Player.h"

namespace bf {

Player* findTaggedPlayer(Engine& engine) {
  Object* o = engine.findByTag("Player");
  Player* p = o ? o->getComponent<Player>() : nullptr;
  if (!p) engine.log().warning("[player] no Player on an object tagged \"Player\"");
  return p;
}

}  // namespace bf
