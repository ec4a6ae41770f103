#pragma once
// A hash of where a run stands: every body of the loaded scenes (position and velocity, rounded to 1e-4 so that
// only real differences show), how many objects there are (broken panels and spawned items change it), and the
// player's state and points. Two runs that agree on it every second have played the same.
#include <cstdint>
#include <string>

namespace bf {

class Engine;

uint64_t runFingerprint(Engine& engine);
std::string fingerprintText(uint64_t h);  // 16 hex digits

}  // namespace bf
