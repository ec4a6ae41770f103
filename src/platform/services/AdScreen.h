// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sits on the local advertising client's full-screen ad; its Skip button calls Skip.
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace bf {

class AdScreen : public Component {
 public:
  void Skip();
  static void describe(Describe<AdScreen>& d);
};

}  // namespace bf
