// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checkpoints of the course in index order: the checkpoint with index i stands at position i - 1 once the
// ones before it have registered. Entries of an unloaded section stay (as empty handles) so that later
// positions do not move; a checkpoint registering while the list holds more than 8 (a full lap of nine)
// starts it afresh. The player's respawn reads it: Player::checkpointManager is set to this manager on its
// creation.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Checkpoint;

class CheckpointManager : public Component {
 public:
  static constexpr size_t kFullLap = 8;  // more entries than this: the next registration clears the list

  std::vector<Ref<Checkpoint>> checkpointLocs;

  // Puts `c` at position checkpointIndex - 1, or at the end when the list is shorter than that.
  void Register(Checkpoint& c);

  void onCreate() override;
  static void describe(Describe<CheckpointManager>& d);
};

}  // namespace bf
