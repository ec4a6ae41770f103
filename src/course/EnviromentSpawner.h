// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Timed environment patterns: each call of SpawnEnviroment counts the frame delta off timebetweenSpawn, and
// the call that finds it at or below 0 copies a pattern picked at random at the spawner's position (top level
// of the play scene, no rotation) and restarts the countdown from startTimeBTWspawn. Nothing calls it every
// frame; a scene binding may.
#include <vector>

#include "course/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace bf {

class EnviromentSpawner : public Component {
 public:
  std::vector<TemplateRef> enviromentPatterns;
  float timebetweenSpawn = 0;   // seconds to the next copy
  float startTimeBTWspawn = 0;  // seconds between copies
  bool StartObstacle = false;   // set on first activation

  void SpawnEnviroment();

  void onFirstActivation() override;
  static void describe(Describe<EnviromentSpawner>& d);
};

}  // namespace bf
