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
  // Upgrade levels each add 1 to an attribute: far more than a shop line has, far below what would carry the
  // player's motion to infinity. Points may be any whole number.
  static constexpr SaveRange kLevels{0, 1000};
  static constexpr std::array<SaveField<R>, 9> fields{{
      {"Speed", &R::Speed, kLevels},
      {"Control", &R::Control, kLevels},
      {"ItemDraw", &R::ItemDraw, kLevels},
      {"Bounciness", &R::Bounciness, kLevels},
      {"Breakability", &R::Breakability, kLevels},
      {"Rockets", &R::Rockets, kLevels},
      {"Lives", &R::Lives, kLevels},
      {"UpgradePoints", &R::UpgradePoints},
      {"TotalPoints", &R::TotalPoints},
  }};
};

}  // namespace bf
