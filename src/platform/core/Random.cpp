// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Random.h"

namespace bf {

int Random::range(int low, int high) {
  if (!forced_.empty()) {
    int v = forced_.front();
    forced_.pop_front();
    return v;
  }
  if (high <= low) return low;
  // Own mapping rather than std::uniform_int_distribution, so that a seed gives the same draws everywhere.
  uint64_t span = uint64_t(int64_t(high) - int64_t(low));
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t x;
  do x = gen_();
  while (x >= limit);
  return int(int64_t(low) + int64_t(x % span));
}

uint64_t Random::spread(uint64_t s) {
  uint64_t z = s + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float Random::rangeFloat(float low, float high) {
  double u = double(gen_() >> 11) * (1.0 / 9007199254740992.0);
  return float(low + (high - low) * u);
}

}  // namespace bf
