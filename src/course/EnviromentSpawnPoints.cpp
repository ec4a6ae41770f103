// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/EnviromentSpawnPoints.h"

#include "platform/core/Engine.h"

namespace bf {

void EnviromentSpawnPoints::onFirstActivation() {
  // Removal of spawnPoint hangs on this call, so without a template the spawn point stays.
  if (enviroment) spawnenviroComponents();
  if (!enviroment) engine().log().info("No Objects to Spawn");
  if (!spawnPoint) engine().log().info("No Spawners in Scene");
}

void EnviromentSpawnPoints::spawnenviroComponents() {
  engine().spawn(enviroment.name, object().position());
  DeleteSpawnPoint();
}

void EnviromentSpawnPoints::DeleteSpawnPoint() {
  // The handle may be empty, in which case the copy is still made and nothing is removed.
  if (spawnPoint) engine().remove(*spawnPoint, kRemoveDelay);
}

void EnviromentSpawnPoints::describe(Describe<EnviromentSpawnPoints>& d) {
  d.field("enviroment", &EnviromentSpawnPoints::enviroment)
      .field("spawnPoint", &EnviromentSpawnPoints::spawnPoint);
  d.op("spawnenviroComponents", &EnviromentSpawnPoints::spawnenviroComponents)
      .op("DeleteSpawnPoint", &EnviromentSpawnPoints::DeleteSpawnPoint);
}

BF_COMPONENT(EnviromentSpawnPoints)

}  // namespace bf
