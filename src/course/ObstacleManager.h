// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The registry of the scene's obstacle objects (one in the play scene). On first activation it appends every
// active object tagged "Obstacle"; entries already listed in the scene stay, so a second FindAll lists
// objects twice. Nothing in the game reads the list yet: it is there for components to come.
#include <string_view>
#include <vector>

#include "course/TaggedRegistry.h"

namespace bf {

class ObstacleManager : public TaggedRegistry<ObstacleManager> {
 public:
  std::vector<Ref<Object>> AllObstacles;

  static constexpr std::string_view kTag = "Obstacle";
  static constexpr auto kList = &ObstacleManager::AllObstacles;

  static void describe(Describe<ObstacleManager>& d);
};

}  // namespace bf
