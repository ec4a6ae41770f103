// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/CheckpointManager.h"

#include "course/Checkpoint.h"
#include "platform/core/Engine.h"
#include "player/Player.h"

namespace bf {

void CheckpointManager::onCreate() {
  for (Player* p : engine().findAll<Player>(true)) p->checkpointManager = this;
}

void CheckpointManager::Register(Checkpoint& c) {
  size_t n = checkpointLocs.size();
  size_t at = size_t(c.checkpointIndex - 1);
  // Nine entries pass this test, so the tenth registration becomes the sole entry.
  if (n > kFullLap) {
    checkpointLocs.clear();
    checkpointLocs.emplace_back(c);
  } else if (at < n) {
    // With 1 and 3 listed, checkpoint 2 goes in at position 1 and moves 3 to position 2.
    checkpointLocs.insert(checkpointLocs.begin() + std::ptrdiff_t(at), Ref<Checkpoint>(c));
  } else {
    checkpointLocs.emplace_back(c);
  }
}

void CheckpointManager::describe(Describe<CheckpointManager>& d) {
  d.field("checkpointLocs", &CheckpointManager::checkpointLocs);
}

BF_COMPONENT(CheckpointManager)

}  // namespace bf
