// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pause menu of the play scene: its own panel and the options and sound panels, each switched by an
// On/Off pair (PanelSwitch.h) bound to the pause menu's buttons and animation events. The player's pause
// state shows and hides the whole menu.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Animator;

class PauseMenuAnimController : public Component {
 public:
  Ref<Animator> PauseMenuanim;  // "Pause_Glitching"; the animator on this object from first activation on
  Ref<Animator> Optionanim;     // "Options_Glitching"
  Ref<Animator> SFXanim;        // "Sound_Glitching"

  void PauseOn();
  void PauseOff();
  void OptionOn();
  void OptionsOff();
  void SoundOn();
  void SoundOff();

  void onFirstActivation() override;
  static void describe(Describe<PauseMenuAnimController>& d);
};

}  // namespace bf
