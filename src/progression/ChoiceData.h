// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record the character choice file holds: the chosen shape, its materials and the character's attributes.
#include <cstdint>

#include "progression/SaveLayout.h"

namespace bf {

// A character's attribute values: what a character of the panel carries and what it adds to the player's at
// the start of a run.
struct CharacterValues {
  float Speed = 0;
  float Control = 0;
  float ItemDraw = 0;
  int32_t Bounciness = 0;
  int32_t Breakability = 0;
  int32_t Glitches = 0;
  int32_t Lives = 0;

  bool operator==(const CharacterValues&) const = default;
};

// The character's values with its look and the mark that a character was chosen. The file's order of the
// fields is the layout's below, not this one.
struct ChoiceData : CharacterValues {
  int32_t ShapeType = 0;  // 0 sphere, 1 capsule, 2 cube
  int32_t ShapeIndex = 0;
  int32_t HighlightIndex = 0;
  bool FirstTime = false;

  bool operator==(const ChoiceData&) const = default;
};

template <>
struct SaveLayout<ChoiceData> {
  using R = ChoiceData;
  static constexpr std::string_view className = "ChoiceData";
  static constexpr std::array<SaveField<R>, 11> fields{{
      {"ShapeType", &R::ShapeType},
      {"ShapeIndex", &R::ShapeIndex},
      {"HighlightIndex", &R::HighlightIndex},
      {"Speed", &R::Speed},
      {"Control", &R::Control},
      {"ItemDraw", &R::ItemDraw},
      {"Bounciness", &R::Bounciness},
      {"Breakability", &R::Breakability},
      {"Glitches", &R::Glitches},
      {"Lives", &R::Lives},
      {"FirstTime", &R::FirstTime},
  }};
};

}  // namespace bf
