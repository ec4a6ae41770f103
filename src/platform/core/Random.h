// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The random source: uniform whole numbers in a half-open range [low, high). Seedable, and scriptable: forced
// draws are returned first, in order, whatever the range (tests and scenarios use them to pick outcomes).
#include <cstdint>
#include <deque>
#include <random>

namespace bf {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  // A seed for a second source that draws nothing like this one from the same `s` (splitmix64's finaliser).
  static uint64_t spread(uint64_t s);
  // A raw draw for seeding something else (a run); forced draws are left for range().
  uint64_t nextSeed() { return gen_(); }
  // A whole number in [low, high); low when the range is empty.
  int range(int low, int high);
  // A float in [low, high] for engine-side effects (scatter of pieces, noise); not scripted.
  float rangeFloat(float low, float high);
  void force(int value) { forced_.push_back(value); }
  void clearForced() { forced_.clear(); }

 private:
  std::mt19937_64 gen_;
  std::deque<int> forced_;
};

}  // namespace bf
