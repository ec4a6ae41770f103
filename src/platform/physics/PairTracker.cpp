// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/PairTracker.h"

#include <algorithm>

#include "platform/physics/WorldImpl.h"

namespace bf::physics {

// Ids 7 and 3 give (3 << 32) | 7 in either order. The cast must precede the shift, as shifting a
// 32-bit value by 32 is undefined.
uint64_t pairKey(uint32_t idA, uint32_t idB) {
  uint32_t lo = std::min(idA, idB), hi = std::max(idA, idB);
  return (uint64_t(lo) << 32) | hi;
}

namespace {
void count(const TrackedPair& p, int delta) {
  if (!p.trigger) return;
  p.a->triggerPairs += delta;
  p.b->triggerPairs += delta;
}
bool alive(const TrackedPair& p) {
  return !p.a->dead && !p.b->dead;
}
PairEvent eventOf(PairEventKind kind, const TrackedPair& p) {
  return {kind, p.key, p.a, p.b, p.point, p.normal};
}
}  // namespace

void PairTracker::update(std::vector<TrackedPair> now, std::vector<PairEvent>& events) {
  std::sort(now.begin(), now.end(), [](const TrackedPair& x, const TrackedPair& y) { return x.key < y.key; });
  now.erase(std::unique(now.begin(), now.end(),
                        [](const TrackedPair& x, const TrackedPair& y) { return x.key == y.key; }),
            now.end());
  now.erase(std::remove_if(now.begin(), now.end(), [](const TrackedPair& p) { return !alive(p); }),
            now.end());

  std::vector<PairEvent> leaves, enters, stays, contacts;
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < now.size()) {
    bool takeOld = j == now.size() || (i < pairs_.size() && pairs_[i].key < now[j].key);
    bool takeNew = i == pairs_.size() || (j < now.size() && now[j].key < pairs_[i].key);
    if (takeOld) {
      const TrackedPair& p = pairs_[i++];
      if (p.trigger && p.announced && alive(p)) leaves.push_back(eventOf(PairEventKind::Leave, p));
    } else if (takeNew) {
      TrackedPair& p = now[j++];
      p.announced = false;
      (p.trigger ? enters : contacts)
          .push_back(eventOf(p.trigger ? PairEventKind::Enter : PairEventKind::Contact, p));
    } else {
      TrackedPair& p = now[j++];
      p.announced = pairs_[i++].announced;
      if (p.trigger) stays.push_back(eventOf(p.announced ? PairEventKind::Stay : PairEventKind::Enter, p));
    }
  }
  for (const auto& p : pairs_) count(p, -1);
  pairs_ = std::move(now);
  for (const auto& p : pairs_) count(p, +1);
  for (auto* list : {&leaves, &enters, &stays, &contacts})
    events.insert(events.end(), list->begin(), list->end());
}

TrackedPair* PairTracker::find(uint64_t key) {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                             [](const TrackedPair& p, uint64_t k) { return p.key < k; });
  return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

}  // namespace bf::physics
