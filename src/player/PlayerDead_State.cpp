#include "player/PlayerDead_State.h"

#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"

namespace bf {

void PlayerDead_State::Enter() {
  player.setVelocity(Vec3(0));
  if (Body* b = player.body()) b->isKinematic = true;
  player.setGravity(false);
  player.isInvulnerable = true;
  if (Collider* c = player.collider()) {
    bounciness = c->bounciness;
    c->bounciness = 0;
  }
}

}  // namespace bf
