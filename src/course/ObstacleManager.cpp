// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/ObstacleManager.h"

#include "course/CourseObjects.h"
#include "platform/core/Engine.h"

namespace bf {

void ObstacleManager::onFirstActivation() {
  FindAll();
}

void ObstacleManager::FindAll() {
  appendActiveTagged(engine(), "Obstacle", AllObstacles);
}

void ObstacleManager::Add(Object& Obs) {
  AllObstacles.emplace_back(&Obs);
}

void ObstacleManager::Remove(Object& Obs) {
  removeFirst(AllObstacles, Obs);
}

void ObstacleManager::addAt(const std::string& path) {
  if (Object* o = objectForOp(*this, path, "Add")) Add(*o);
}

void ObstacleManager::removeAt(const std::string& path) {
  if (Object* o = objectForOp(*this, path, "Remove")) Remove(*o);
}

void ObstacleManager::describe(Describe<ObstacleManager>& d) {
  d.field("AllObstacles", &ObstacleManager::AllObstacles);
  d.op("FindAll", &ObstacleManager::FindAll)
      .op("Add", &ObstacleManager::addAt)
      .op("Remove", &ObstacleManager::removeAt);
}

BF_COMPONENT(ObstacleManager)

}  // namespace bf
