// SPDX-License-Identifier: GPL-3.0-or-later
#include "progression/SetVolume.h"

#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/ui/Slider.h"
#include "progression/GameSettings.h"
#include "progression/SaveSystem.h"

namespace bf {

float SetVolume::decibels(float v) {
  return std::log10(v) * 20.0f;
}

void SetVolume::onCreate() {
  settings = engine().findFirst<GameSettings>(true);
}

void SetVolume::onFirstActivation() {
  const std::string path = SaveSystem::settingsPath(engine());
  if (!SaveSystem::fileExists(path)) {
    SaveSystem::reportMissing(engine(), path);
    // This path sends nothing to the mixer, which keeps its own levels until a slider operation
    // runs.
    keepSliderValues();
    return;
  }
  // A file the store refused (its load said why) holds no volumes.
  if (!settings || !settings->data) {
    engine().log().warning("[sound] " + object().path() + ": no volumes read from " + path +
                           "; the sliders keep their values");
    keepSliderValues();
    return;
  }
  SetStartVolume();
}

// With nothing stored the store would hold zeros, and the next save would silence every slider the player
// left alone: it takes what the sliders show instead.
void SetVolume::keepSliderValues() {
  if (!settings) return;
  if (MasterSlider) settings->MasterVol = MasterSlider->value();
  if (SFXSlider) settings->SoundFXVol = SFXSlider->value();
  if (BackSlider) settings->MusicVol = BackSlider->value();
}

void SetVolume::SetStartVolume() {
  if (!settings) throwEmptyRef("GameSettings");
  // Without notifying: the bound operations would write back the values just read.
  if (MasterSlider) MasterSlider->setValueWithoutNotify(settings->MasterVol);
  if (SFXSlider) SFXSlider->setValueWithoutNotify(settings->SoundFXVol);
  if (BackSlider) BackSlider->setValueWithoutNotify(settings->MusicVol);
  // Taken from the store, not from the sliders, so the mixer is set even where the slider
  // references are empty.
  setMixer("MasterVol", settings->MasterVol);
  setMixer("SFXVol", settings->SoundFXVol);
  setMixer("BackgroundVol", settings->MusicVol);
  engine().log().info("Set Volumes");
}

void SetVolume::SetMaster() {
  apply("MasterVol", MasterSlider, &GameSettings::MasterVol);
}
void SetVolume::SetSFX() {
  apply("SFXVol", SFXSlider, &GameSettings::SoundFXVol);
}
void SetVolume::SetBackground() {
  apply("BackgroundVol", BackSlider, &GameSettings::MusicVol);
}

void SetVolume::apply(const char* parameter, const Ref<Slider>& slider, float GameSettings::*stored) {
  if (!slider) throwEmptyRef("Slider");
  const float v = slider->value();
  setMixer(parameter, v);
  if (!settings) return;
  (*settings).*stored = v;
  settings->noteChanged();
}

void SetVolume::onDisabled() {
  if (settings) settings->SaveIfChanged();
}

void SetVolume::setMixer(const char* parameter, float gain) {
  if (audiomixer) audiomixer->SetFloat(parameter, decibels(gain));
}

void SetVolume::describe(Describe<SetVolume>& d) {
  using T = SetVolume;
  d.field("audiomixer", &T::audiomixer)
      .field("MasterSlider", &T::MasterSlider)
      .field("SFXSlider", &T::SFXSlider)
      .field("BackSlider", &T::BackSlider)
      .field("settings", &T::settings);
  d.op("SetMaster", &T::SetMaster)
      .op("SetSFX", &T::SetSFX)
      .op("SetBackground", &T::SetBackground)
      .op("SetStartVolume", &T::SetStartVolume);
}

BF_COMPONENT(SetVolume)

}  // namespace bf
