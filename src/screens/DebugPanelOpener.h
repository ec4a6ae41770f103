// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens and closes the debug panel with the debug key (F1, or the backquote key on the desktop), only when
// the game runs with --debug: a player never meets the panel by accident. Opening refreshes the panel's
// labels. On an object that stays active (the debug canvas), with the panel below it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class DebugMenu;

class DebugPanelOpener : public Component {
 public:
  Ref<DebugMenu> Panel;

  // Shows the panel when hidden and hides it when shown; nothing without --debug.
  void Toggle();

  void onFrame() override;
  static void describe(Describe<DebugPanelOpener>& d);
};

}  // namespace bf
