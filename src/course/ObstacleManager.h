// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The registry of the scene's obstacle objects (one in the play scene). On first activation it appends every
// active object tagged "Obstacle"; entries already listed in the scene stay, so a second FindAll lists
// objects twice. Nothing in the game reads the list yet: it is there for components to come.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class ObstacleManager : public Component {
 public:
  std::vector<Ref<Object>> AllObstacles;

  void FindAll();
  void Add(Object& Obs);
  // Takes out the first entry for `Obs`, if there is one.
  void Remove(Object& Obs);

  void onFirstActivation() override;
  static void describe(Describe<ObstacleManager>& d);

 private:
  void addAt(const std::string& path);
  void removeAt(const std::string& path);
};

}  // namespace bf
