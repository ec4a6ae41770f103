// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Four alternative sets of course objects, one of them shown: SetItems draws a set (0 to 3 for Set1 to Set4),
// Spawn hides every object of all four and then shows the chosen set's, so an object in several sets is shown
// exactly when it belongs to the chosen one. It draws on first activation and again whenever the Checkpoint
// on its object is entered.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class RandomSpawner : public Component {
 public:
  using Set = std::vector<Ref<Object>>;
  Set ActiveSet;  // a copy of the chosen set (the sets are fixed once the scene is loaded)
  Set Set1, Set2, Set3, Set4;

  void SetItems();
  void Spawn();

  void onFirstActivation() override;
  static void describe(Describe<RandomSpawner>& d);
};

}  // namespace bf
