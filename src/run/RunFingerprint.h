// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hashes of where a run stands, rounded to 1e-4 so that only real differences show. The player's: its place
// and velocity, state, checkpoint, breakables broken and points. The run's: that, and every body of the
// loaded scenes (position and velocity) and how many colliders are active (broken panels and spawned items
// change it; what is only drawn does not). Two runs that agree on the run's hash every second have played the
// same; a run's end is told by the player's, which does not depend on whether its scene is being left at that
// moment.
#include <cstdint>
#include <string>

namespace bf {

class Engine;
class Player;

uint64_t playerFingerprint(Player& player);
uint64_t runFingerprint(Engine& engine);
std::string fingerprintText(uint64_t h);  // 16 hex digits

}  // namespace bf
