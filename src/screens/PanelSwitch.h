// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lets buttons and animation events open and close a panel: on the panel's own object, Open and Close set
// that object active or inactive (the calls reach it while it is hidden).
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace bf {

class PanelSwitch : public Component {
 public:
  void Open();
  void Close();

  static void describe(Describe<PanelSwitch>& d);
};

}  // namespace bf
