// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound panel's three sliders (master, effects, music) bound to the mixer's "MasterVol", "SFXVol" and
// "BackgroundVol" and to the settings store's MasterVol, SoundFXVol and MusicVol. Slider and stored values
// are linear gains; the mixer takes 20 × log10 of them in decibels (1 is 0 dB). When the panel first opens,
// the stored volumes go back on the sliders and the mixer; with none stored (or a file that cannot be read)
// the sliders keep their values and the store takes them. Moving a slider changes the store in memory only;
// the settings file is written when the panel is put away, however it is (its button, Escape, leaving the
// menu, quitting: this component stops running), or when the store goes with its scene.
//
// One without sliders (the play scene's game managers, the title's and main menu's stores) only puts the
// stored volumes on the mixer as its scene starts, so that they hold from the first sound, before any sound
// panel opens.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class AudioMixer;
class GameSettings;
class Slider;

class SetVolume : public Component {
 public:
  AudioMixer* audiomixer = nullptr;
  Ref<Slider> MasterSlider;
  Ref<Slider> SFXSlider;
  Ref<Slider> BackSlider;

  // Decibels of a linear gain, in single precision (0 gives minus infinity, which the mixer takes as
  // silence).
  static float decibels(float v);

  void SetMaster();
  void SetSFX();
  void SetBackground();
  // The stored volumes onto the sliders and the mixer.
  void SetStartVolume();

  void onCreate() override;
  void onFirstActivation() override;
  void onDisabled() override;
  static void describe(Describe<SetVolume>& d);

 private:
  void apply(const char* parameter, const Ref<Slider>& slider, float GameSettings::*stored);
  void setMixer(const char* parameter, float gain);
  void keepSliderValues();
  Ref<GameSettings> settings;
};

}  // namespace bf
