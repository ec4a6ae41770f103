// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's audio mixer: three groups every source plays through, "Master" above "SFX" and "Music", each
// with one exposed volume parameter in decibels: "MasterVol" (Master), "SFXVol" (SFX) and "BackgroundVol"
// (Music). One per engine (engine.system<AudioMixer>()), so the volumes hold across scene loads. A group's
// gain is 10^(dB/20); parameters are kept within [-80, 20] dB and -80 dB is silence. All start at 0 dB. Scene
// fields refer to it by its name, "GameMixer".
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"

namespace bf {

enum class AudioGroup { Master, SFX, Music };
const char* audioGroupName(AudioGroup g);

class AudioMixer : public System {
 public:
  static constexpr float kSilentDb = -80;
  static constexpr float kMaxDb = 20;
  static constexpr const char* kName = "GameMixer";

  explicit AudioMixer(Engine& engine) : engine_(engine) {}

  // Sets a parameter, clamped to [-80, 20] dB (so minus infinity, the decibels of a zero slider, is silence);
  // sounds already playing follow at once. An unknown name or a NaN changes nothing, logs a warning and gives
  // false.
  bool SetFloat(std::string_view name, float dB);
  // The parameter's value in decibels; false, leaving `value` as it was, for an unknown name.
  bool GetFloat(std::string_view name, float& value) const;

  // The linear gain of a source routed to `g`: its group's parameter, and Master's above it.
  float groupGain(AudioGroup g) const;
  static float dbToGain(float dB);

 private:
  Engine& engine_;
  float db_[3] = {0, 0, 0};  // by AudioGroup
};

// Output groups are named in scene files: "Master", "SFX" or "Music".
template <>
struct FieldCodec<AudioGroup> {
  static json save(AudioGroup g) { return audioGroupName(g); }
  static Status load(const json& j, AudioGroup& g, const LoadContext& ctx);
};

// A scene field holding the mixer: "GameMixer", or null for none.
template <>
struct FieldCodec<AudioMixer*> {
  static json save(const AudioMixer* m) { return m ? json(AudioMixer::kName) : json(nullptr); }
  static Status load(const json& j, AudioMixer*& m, const LoadContext& ctx);
};

}  // namespace bf
