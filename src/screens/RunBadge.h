// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// On a label of the heads-up display: says what kind of run is on screen, "DAILY" for the day's course and
// "REPLAY" for a recorded run being watched (both for a daily run's replay), and nothing for a plain run. Set
// once the run starts, as neither changes during a run.
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace bf {

class RunBadge : public Component {
 public:
  void onFirstActivation() override;
  static void describe(Describe<RunBadge>& d);
};

}  // namespace bf
