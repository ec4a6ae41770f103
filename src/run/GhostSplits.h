// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// In the play scene: at each checkpoint the run passes, how far ahead of or behind its ghost it is at the
// same checkpoint (the n-th passed in both runs, as numbers start again after the course loops): the game
// seconds and the points between them, "-1.24 s  +120", green when ahead (there sooner), red when behind,
// shown for `ShowSeconds` of real time above the player. The ghost raced is your own (slot 0) when there is
// one, else the day's leader. A checkpoint the ghost never reached is shown as ahead, with no time to
// compare. As the run ends, the run-end screen's `EndList` lists every split.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/Signal.h"

namespace bf {

class Ghost;
class Player;
class Text;

class GhostSplits : public Component {
 public:
  Ref<Text> SplitText;
  Ref<Text> EndList;  // on the run-end screen, a widget of its own
  float ShowSeconds = 2;
  Color AheadColor{0.2f, 1, 0.45f, 1};
  Color BehindColor{1, 0.25f, 0.3f, 1};

  // Read by the driver and the tests: one entry per checkpoint passed against a ghost that reached it too,
  // this run's minus the ghost's (negative seconds: ahead).
  std::vector<float> Seconds;
  std::vector<int> Points;
  std::vector<int> Checkpoints;  // the checkpoint's place in the run (1 for the first passed), per entry
  std::string Against;           // the ghost's name
  float ShownFor = 0;            // real seconds the current split has left on screen

  void onCreate() override;
  void onFrame() override;
  void onRemoved() override;
  static void describe(Describe<GhostSplits>& d);

 private:
  Ghost* ghost() const;
  void passed(Player& player);
  void listAtEnd();

  int passed_ = 0;
  std::vector<std::string> lines_;  // for the run-end list
  ScopedConnection events_[2];
};

}  // namespace bf
