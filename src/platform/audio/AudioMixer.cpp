// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioSystem.h"

namespace bf {

namespace {

// The position here is also the index into db_, so the order must stay that of AudioGroup.
constexpr const char* kParams[] = {"MasterVol", "SFXVol", "BackgroundVol"};  // by AudioGroup

int paramIndex(std::string_view name) {
  for (int i = 0; i < 3; ++i)
    if (name == kParams[i]) return i;
  return -1;
}

}  // namespace

const char* audioGroupName(AudioGroup g) {
  switch (g) {
    case AudioGroup::Master:
      return "Master";
    case AudioGroup::SFX:
      return "SFX";
    case AudioGroup::Music:
      return "Music";
  }
  return "Master";
}

bool AudioMixer::SetFloat(std::string_view name, float dB) {
  int i = paramIndex(name);
  if (i < 0) {
    engine_.log().warning("[audio] the mixer has no parameter \"" + std::string(name) +
                          "\" (MasterVol, SFXVol, BackgroundVol)");
    return false;
  }
  // std::clamp lets a NaN through, and the gains computed from it would then be NaN too.
  if (std::isnan(dB)) {
    engine_.log().warning("[audio] the mixer parameter \"" + std::string(name) + "\" cannot be set to NaN");
    return false;
  }
  db_[i] = std::clamp(dB, kSilentDb, kMaxDb);
  // Must follow the store, since the refresh reads db_ back through groupGain.
  engine_.system<AudioSystem>().refreshGains();
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  int i = paramIndex(name);
  if (i < 0) return false;
  value = db_[i];
  return true;
}

float AudioMixer::dbToGain(float dB) {
  // The formula alone gives 0.0001 at -80 dB, so the floor is cut to a true zero.
  return dB <= kSilentDb ? 0.0f : std::pow(10.0f, dB / 20.0f);
}

float AudioMixer::groupGain(AudioGroup g) const {
  float master = dbToGain(db_[int(AudioGroup::Master)]);
  // With Master and SFX both at -20 dB, an SFX source gets 0.1 × 0.1 = 0.01.
  return g == AudioGroup::Master ? master : master * dbToGain(db_[int(g)]);
}

Status FieldCodec<AudioGroup>::load(const json& j, AudioGroup& g, const LoadContext&) {
  for (AudioGroup option : {AudioGroup::Master, AudioGroup::SFX, AudioGroup::Music})
    if (j == audioGroupName(option)) {
      g = option;
      return {};
    }
  return Status::fail("expected an output group: \"Master\", \"SFX\" or \"Music\"");
}

Status FieldCodec<AudioMixer*>::load(const json& j, AudioMixer*& m, const LoadContext& ctx) {
  if (j.is_null()) {
    m = nullptr;
    return {};
  }
  if (j != AudioMixer::kName)
    return Status::fail(std::string("expected the mixer's name, \"") + AudioMixer::kName + "\", or null");
  if (!ctx.engine) return Status::fail("the mixer can only be found with an engine");
  m = &ctx.engine->system<AudioMixer>();
  return {};
}

}  // namespace bf
