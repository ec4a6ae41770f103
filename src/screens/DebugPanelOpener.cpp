// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/DebugPanelOpener.h"

#include "platform/core/Engine.h"
#include "player/GameActions.h"
#include "screens/DebugMenu.h"

namespace bf {

void DebugPanelOpener::onFrame() {
  if (engine().input().down(actions::Debug)) Toggle();
}

void DebugPanelOpener::Toggle() {
  if (!engine().app().debugTools() || !Panel) return;
  Object& panel = Panel->object();
  const bool open = !panel.active();
  panel.setActive(open);
  if (open) Panel->UpdateStats();
}

void DebugPanelOpener::describe(Describe<DebugPanelOpener>& d) {
  d.field("Panel", &DebugPanelOpener::Panel);
  d.op("Toggle", &DebugPanelOpener::Toggle);
}

BF_COMPONENT(DebugPanelOpener)

}  // namespace bf
