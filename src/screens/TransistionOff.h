// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sits on the play scene's transition canvas, which is saved active so that the level flow finds it by name
// on creation: hides it on its first frame, and again whenever the canvas's own binding calls TransOff after
// the level flow has shown it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class TransistionOff : public Component {
 public:
  void TransOff();

  void onFirstActivation() override;
  static void describe(Describe<TransistionOff>& d);

 private:
  Ref<Object> TransistionObj;
};

}  // namespace bf
