// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A chance object: on first activation every candidate is hidden, then with ChanceToSpawn percent one of
// them, picked at random, is shown (a draw r of 0 to 99 shows one when ChanceToSpawn > r). Nothing happens
// later.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class ObjectSpawn : public Component {
 public:
  float ChanceToSpawn = 25.0f;  // percent; 0 or less never, 100 or more always
  std::vector<Ref<Object>> RandObjects;

  // Shows one candidate picked at random (none when the list is empty).
  void Spawn();

  void onFirstActivation() override;
  static void describe(Describe<ObjectSpawn>& d);
};

}  // namespace bf
