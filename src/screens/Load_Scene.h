// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A button's way to load a scene by build index, in place of the current one.
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace bf {

class Load_Scene : public Component {
 public:
  void LoadGame(int SceneIndex);
  static void describe(Describe<Load_Scene>& d);
};

}  // namespace bf
