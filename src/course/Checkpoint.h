// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A checkpoint: a trigger volume across the course. When the player's "CPCollider" enters it for the first
// time in a row, it becomes the player's checkpoint, raises MaxSpeed by speedPlus, plays effect 0, and loads
// the next course section (ToLoadNext) or else unloads the previous one (ToUnloadLast). Every entry, a
// repeated one too, draws a new set from the RandomSpawner on its own object. It registers with the
// CheckpointManager when its section first becomes active.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class CheckpointManager;
class LevelManager;
class RandomSpawner;

class Checkpoint : public Component {
 public:
  int checkpointIndex = 0;  // along the whole course, from 1
  float speedPlus = 2.0f;
  bool ToLoadNext = false;
  bool ToUnloadLast = false;  // ignored when ToLoadNext is set

  void onCreate() override;
  void onFirstActivation() override;
  void onTriggerEnter(Collider& other) override;
  static void describe(Describe<Checkpoint>& d);

 private:
  Ref<CheckpointManager> manager;
  Ref<LevelManager> levelManager;
  Ref<RandomSpawner> rManager;
};

}  // namespace bf
