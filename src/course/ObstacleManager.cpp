// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/ObstacleManager.h"

namespace bf {

void ObstacleManager::describe(Describe<ObstacleManager>& d) {
  d.field("AllObstacles", &ObstacleManager::AllObstacles);
  describeRegistry(d);
}

BF_COMPONENT(ObstacleManager)

}  // namespace bf
