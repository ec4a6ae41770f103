// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/PauseMenuAnimController.h"

#include "platform/anim/Animator.h"
#include "platform/core/Object.h"
#include "screens/PanelAnimation.h"

namespace bf {

// Optionanim and SFXanim are not looked up here: they need a value before their operations run,
// since switchPanel reaches the object through the field itself.
void PauseMenuAnimController::onFirstActivation() {
  PauseMenuanim = object().getComponent<Animator>();
}

void PauseMenuAnimController::PauseOn() {
  switchPanel(PauseMenuanim, "Pause_Glitching", true);
}
void PauseMenuAnimController::PauseOff() {
  switchPanel(PauseMenuanim, "Pause_Glitching", false);
}
void PauseMenuAnimController::OptionOn() {
  switchPanel(Optionanim, "Options_Glitching", true);
}
void PauseMenuAnimController::OptionsOff() {
  switchPanel(Optionanim, "Options_Glitching", false);
}
void PauseMenuAnimController::SoundOn() {
  switchPanel(SFXanim, "Sound_Glitching", true);
}
void PauseMenuAnimController::SoundOff() {
  switchPanel(SFXanim, "Sound_Glitching", false);
}

void PauseMenuAnimController::describe(Describe<PauseMenuAnimController>& d) {
  d.field("PauseMenuanim", &PauseMenuAnimController::PauseMenuanim)
      .field("Optionanim", &PauseMenuAnimController::Optionanim)
      .field("SFXanim", &PauseMenuAnimController::SFXanim);
  d.op("PauseOn", &PauseMenuAnimController::PauseOn)
      .op("PauseOff", &PauseMenuAnimController::PauseOff)
      .op("OptionOn", &PauseMenuAnimController::OptionOn)
      .op("OptionsOff", &PauseMenuAnimController::OptionsOff)
      .op("SoundOn", &PauseMenuAnimController::SoundOn)
      .op("SoundOff", &PauseMenuAnimController::SoundOff);
}

BF_COMPONENT(PauseMenuAnimController)

}  // namespace bf
