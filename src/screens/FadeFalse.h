// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sits on the fade overlay: the one way its "isFading" goes back to false (bound to the end of the fade).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Animator;

class FadeFalse : public Component {
 public:
  void fadefalse();

  void onCreate() override;
  static void describe(Describe<FadeFalse>& d);

 private:
  Ref<Animator> anim;
};

}  // namespace bf
