// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The course's fixture: tests/fixtures/course/assets, whose play scene "Game" holds the two managers, a
// "TransistionCanvas", sound players and a kinematic runner with a Player and a "CPCollider"; its build list
// holds three sections of three checkpoints each (SecA 1-3, SecB 4-6, SecC 7-9 and the loop; 30 units apart)
// and a section "Broken" that does not load. The runner passes checkpoints by being moved into them.
#include <string>
#include <vector>

#include "EngineFixture.h"

namespace bf {
class CheckpointManager;
class LevelManager;
class Player;
}  // namespace bf

namespace bf::test {

class CourseFixture : public EngineFixture {
 protected:
  CourseFixture();
  void SetUp() override;

  Player& runner();
  LevelManager& levels();
  CheckpointManager& checkpoints();
  int curLevel();
  // Names of the loaded scenes other than the play scene, in load order.
  std::vector<std::string> sections();
  // The checkpoint indices in checkpointLocs, 0 for an entry whose section is gone.
  std::vector<int> registered();

  // Moves the runner into the trigger of the object at `path`, runs a physics step, moves it out to the side
  // and runs two more frames (so that loads and unloads asked for have taken effect).
  void pass(const std::string& path);
  // Clip names played since the last call: music started by "GameManagers/MusicManager", effects played once
  // over others by "GameManagers/SFXManager".
  struct Played {
    std::vector<std::string> music, effects;
  };
  Played played();
};

}  // namespace bf::test
