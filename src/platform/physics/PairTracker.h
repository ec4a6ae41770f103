// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pairs of colliders touching or overlapping after the last step, and the events that a new set of pairs
// makes of them: contact begins for solid pairs, enter / stay / leave for pairs with a trigger. Pairs are
// keyed by the two colliders' ids, so the order of events never depends on Bullet's internal order. Internal
// to the physics module.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace bf::physics {

struct ColliderRec;

struct TrackedPair {
  uint64_t key = 0;          // lower id in the high half
  ColliderRec* a = nullptr;  // the collider with the lower id
  ColliderRec* b = nullptr;
  bool trigger = false;
  bool announced = false;  // its enter has been delivered (or it began before the last step)
  Vec3 point{0};
  Vec3 normal{0};  // from b towards a
};

enum class PairEventKind { Leave, Enter, Stay, Contact };

struct PairEvent {
  PairEventKind kind;
  uint64_t key;
  ColliderRec* a;
  ColliderRec* b;
  Vec3 point, normal;
};

uint64_t pairKey(uint32_t idA, uint32_t idB);

class PairTracker {
 public:
  // Takes the pairs found after a step (any order, duplicates allowed), keeps them as the current pairs and
  // appends the events they cause, grouped by kind (leaves, enters, stays, contacts) and in key order within
  // a kind. Pairs of departed colliders end silently: their leave events went out when they departed.
  void update(std::vector<TrackedPair> now, std::vector<PairEvent>& events);
  TrackedPair* find(uint64_t key);
  // The current pairs, sorted by key. Whoever erases one keeps the colliders' trigger counts right.
  std::vector<TrackedPair>& pairs() { return pairs_; }

 private:
  std::vector<TrackedPair> pairs_;  // sorted by key
};

}  // namespace bf::physics
