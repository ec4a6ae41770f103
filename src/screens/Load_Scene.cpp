// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/Load_Scene.h"

#include "platform/core/Engine.h"

namespace bf {

void Load_Scene::LoadGame(int SceneIndex) {
  engine().loadScene(SceneIndex);
}

void Load_Scene::describe(Describe<Load_Scene>& d) {
  d.op("LoadGame", &Load_Scene::LoadGame);
}

BF_COMPONENT(Load_Scene)

}  // namespace bf
