// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run's numbers on the end-of-run menu, filled when the run ends: how far it fell, how long it lasted,
// the breakables it broke, the checkpoints it passed, the best score, and a mark when this run set a new
// best.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

struct RunFigures;
class Text;

class RunNumbers : public Component {
 public:
  Ref<Text> Distance;
  Ref<Text> Time;
  Ref<Text> Breakables;
  Ref<Text> Checkpoints;
  Ref<Text> Best;
  Ref<Object> NewBest;  // shown only for a new best

  void Show(const RunFigures& figures);

  // "m:ss", or "h:mm:ss" from an hour on; whole seconds, rounded down.
  static std::string clock(double seconds);

  static void describe(Describe<RunNumbers>& d);
};

}  // namespace bf
