// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's contact handler: every contact spends a bounce (walls) or a break (breakable surfaces); with
// the needed budget empty the player is stunned while it holds a glitch and dies when it holds none. The
// rebound itself is the physics engine's. Made together with the Player and owned by it.
#include "platform/core/FieldCodec.h"
#include "platform/core/Ref.h"

namespace bf {

class BreakableScripts;
class Object;
class Player;

class Bounce {
 public:
  Ref<BreakableScripts> breakObj;  // kept for the inspector; nothing reads it
  // The last non-breakable object touched: a second contact with it costs nothing until another wall has been
  // touched. Empty at the start; a removed object reads as empty.
  Ref<Object> lastHitObject;
  Ref<Player> player;

  void SetUp(Player& p);
  // A contact of the player's collider with `other`.
  void OnContact(Object& other);
  void BounceAction();
  void BreackAction();
  void KillPlayer();
};

// The last wall touched, as {"lastHitObject": path or null}.
template <>
struct FieldCodec<Bounce> {
  static json save(const Bounce& b);
  static Status load(const json& j, Bounce& b, const LoadContext& ctx);
};

}  // namespace bf
