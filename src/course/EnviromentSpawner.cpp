// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/EnviromentSpawner.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace bf {

void EnviromentSpawner::onFirstActivation() {
  StartObstacle = true;
  timebetweenSpawn = startTimeBTWspawn;
}

void EnviromentSpawner::SpawnEnviroment() {
  if (timebetweenSpawn > 0) {
    timebetweenSpawn -= engine().time().delta();
    return;
  }
  if (enviromentPatterns.empty()) {
    engine().log().error("[course] spawner \"" + object().path() + "\" has no enviromentPatterns to copy");
    return;
  }
  int last = int(enviromentPatterns.size()) - 1;
  const TemplateRef& t =
      enviromentPatterns[size_t(std::clamp(engine().courseRandom().range(0, last + 1), 0, last))];
  if (t) engine().spawn(t.name, object().position());
  timebetweenSpawn = startTimeBTWspawn;
}

void EnviromentSpawner::describe(Describe<EnviromentSpawner>& d) {
  d.field("enviromentPatterns", &EnviromentSpawner::enviromentPatterns)
      .field("timebetweenSpawn", &EnviromentSpawner::timebetweenSpawn)
      .field("startTimeBTWspawn", &EnviromentSpawner::startTimeBTWspawn)
      .field("StartObstacle", &EnviromentSpawner::StartObstacle);
  d.op("SpawnEnviroment", &EnviromentSpawner::SpawnEnviroment);
}

BF_COMPONENT(EnviromentSpawner)

}  // namespace bf
