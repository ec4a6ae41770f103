// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario step {"mixer": true}: the mixer's three named parameters, in decibels.
#include "platform/app/Scenario.h"
#include "platform/audio/AudioMixer.h"

namespace bf {

namespace {

json mixerStep(Engine& engine, const json&) {
  const AudioMixer& mixer = engine.system<AudioMixer>();
  json values = json::object();
  for (const char* name : {"MasterVol", "SFXVol", "BackgroundVol"}) {
    float dB = 0;
    mixer.GetFloat(name, dB);
    values[name] = dB;
  }
  return {{"mixer", values}};
}

}  // namespace

BF_SCENARIO_STEP("mixer", mixerStep)

}  // namespace bf
