// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/PanelSwitch.h"

#include "platform/core/Object.h"

namespace bf {

void PanelSwitch::Open() {
  object().setActive(true);
}

void PanelSwitch::Close() {
  object().setActive(false);
}

void PanelSwitch::describe(Describe<PanelSwitch>& d) {
  d.op("Open", &PanelSwitch::Open).op("Close", &PanelSwitch::Close);
}

BF_COMPONENT(PanelSwitch)

}  // namespace bf
