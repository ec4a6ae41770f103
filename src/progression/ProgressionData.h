// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record the progression file holds: the seven upgrade levels and the two point counts.
#include <cstdint>

#include "progression/SaveLayout.h"

namespace bf {

struct ProgressionData {
  int32_t Speed = 0;
  int32_t Control = 0;
  int32_t ItemDraw = 0;
  int32_t Bounciness = 0;
  int32_t Breakability = 0;
  int32_t Rockets = 0;
  int32_t Lives = 0;
  int32_t UpgradePoints = 0;  // banked and not yet spent
  int32_t TotalPoints = 0;    // everything ever banked; spending in the shop leaves it alone

  bool operator==(const ProgressionData&) const = default;
};

template <>
struct SaveLayout<ProgressionData> {
  using R = ProgressionData;
  static constexpr std::string_view className = "ProgressionData";
  static constexpr std::array<SaveField<R>, 9> fields{{
      {"Speed", &R::Speed},
      {"Control", &R::Control},
      {"ItemDraw", &R::ItemDraw},
      {"Bounciness", &R::Bounciness},
      {"Breakability", &R::Breakability},
      {"Rockets", &R::Rockets},
      {"Lives", &R::Lives},
      {"UpgradePoints", &R::UpgradePoints},
      {"TotalPoints", &R::TotalPoints},
  }};
};

}  // namespace bf
