// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A spawn point for one environment piece: on first activation it copies `enviroment` at its own position
// with no rotation, at the top level of the play scene (so the copy outlives the section that placed it), and
// removes `spawnPoint` 0.5 s later. It writes "No Objects to Spawn" without a template and "No Spawners in
// Scene" without a spawn point.
#include "course/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class EnviromentSpawnPoints : public Component {
 public:
  static constexpr float kRemoveDelay = 0.5f;

  TemplateRef enviroment;
  Ref<Object> spawnPoint;

  void spawnenviroComponents();
  void DeleteSpawnPoint();

  void onFirstActivation() override;
  static void describe(Describe<EnviromentSpawnPoints>& d);
};

}  // namespace bf
