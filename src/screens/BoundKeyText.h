// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label that names the keys of actions as they are bound now, so that it stays true when the player rebinds
// them: `pattern` (English with one {} for each of `actions`, translated like every text) with each {} filled
// by that action's first key (the one the options rebind; "-" for none). Set on first activation and again
// whenever the options change.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace bf {

class BoundKeyText : public Component {
 public:
  std::string pattern;
  std::vector<std::string> actions;  // names from the action map (assets/input/actions.json)

  void onFirstActivation() override;
  void onFrame() override;
  static void describe(Describe<BoundKeyText>& d);

 private:
  void refresh();
  uint64_t revision_ = 0;
};

}  // namespace bf
