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

// The values a character may have, far around the three characters' (Speed 0.5 to 2.5, a few bounces, breaks,
// glitches and lives) so that new characters fit, and far below what would carry the player's motion to
// infinity: a file or a replay with a value outside is refused as damaged. Material indices only need to be
// indices; one past the scene's lists is said when the run starts.
namespace choiceRange {
inline constexpr SaveRange kShape{0, 2}, kMaterial{0, 255}, kAttribute{0, 100}, kCount{0, 1000};
}

template <>
struct SaveLayout<ChoiceData> {
  using R = ChoiceData;
  static constexpr std::string_view className = "ChoiceData";
  static constexpr std::array<SaveField<R>, 11> fields{{
      {"ShapeType", &R::ShapeType, choiceRange::kShape},
      {"ShapeIndex", &R::ShapeIndex, choiceRange::kMaterial},
      {"HighlightIndex", &R::HighlightIndex, choiceRange::kMaterial},
      {"Speed", &R::Speed, choiceRange::kAttribute},
      {"Control", &R::Control, choiceRange::kAttribute},
      {"ItemDraw", &R::ItemDraw, choiceRange::kAttribute},
      {"Bounciness", &R::Bounciness, choiceRange::kCount},
      {"Breakability", &R::Breakability, choiceRange::kCount},
      {"Glitches", &R::Glitches, choiceRange::kCount},
      {"Lives", &R::Lives, choiceRange::kCount},
      {"FirstTime", &R::FirstTime},
  }};
};

}  // namespace bf
