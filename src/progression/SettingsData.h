// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record the settings file holds: the three volumes as slider values.
#include "progression/SaveLayout.h"

namespace bf {

struct SettingsData {
  float MasterVol = 0;
  float MusicVol = 0;
  float SoundFXVol = 0;

  bool operator==(const SettingsData&) const = default;
};

template <>
struct SaveLayout<SettingsData> {
  using R = SettingsData;
  static constexpr std::string_view className = "SettingsData";
  static constexpr std::array<SaveField<R>, 3> fields{{
      {"MasterVol", &R::MasterVol},
      {"MusicVol", &R::MusicVol},
      {"SoundFXVol", &R::SoundFXVol},
  }};
};

}  // namespace bf
