// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The how-to-play pager: each step moves the page by one, plays the fade overlay ("isFading" on `fadeanim`,
// ended by FadeFalse) and shows the page through the integer "Index" of the panel's own animator. The page
// has no bounds here: what a value shows is up to the panel's controller.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Animator;

class HowToPanelanim : public Component {
 public:
  Ref<Animator> fadeanim;
  int panelIndex = 0;

  void IncreaseInt();
  void DecreaseInt();

  void onCreate() override;
  static void describe(Describe<HowToPanelanim>& d);

 private:
  void turn(int by);
  Ref<Animator> anim;
};

}  // namespace bf
