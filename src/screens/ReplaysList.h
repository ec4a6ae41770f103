// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main menu's list of kept runs (Replays/run-NNNNNN.bfr), the newest first, one row each: its number, its
// points and its course (a daily run's day). A row's RETRY COURSE plays that run's course again with the run
// as the ghost to race (GhostChoice.h). A file that cannot be read is shown as such and cannot be retried.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Text;

class ReplaysList : public Component {
 public:
  Ref<Object> Frame;                 // shown while the list is open
  std::vector<Ref<Text>> Rows;       // one a kept run, the newest first
  std::vector<Ref<Object>> Buttons;  // the rows' RETRY COURSE, by row
  Ref<Text> Message;

  // Read by the driver and the tests: the kept runs' files as listed.
  std::vector<std::string> Files;

  void Open();
  void Close();
  void RetryCourse(int row);

  static void describe(Describe<ReplaysList>& d);
};

}  // namespace bf
