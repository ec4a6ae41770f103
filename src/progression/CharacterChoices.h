// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chosen character, carried from the menus into the game: a static holder that outlives scene changes.
// Every field starts at 0 or false; ChoiceSave's load and the character panel write it, the game scene reads
// it.
#include <nlohmann/json.hpp>

#include "progression/ChoiceData.h"

namespace bf {

class CharacterChoices {
public:
  CharacterChoices() = delete;

  // The values, held as the character choice record: its layout is the one list of the fields, which the
  // driver's "static:CharacterChoices", the reset and the copy for a second engine walk.
  static inline ChoiceData chosen{};

  // The fields under their own names.
  static inline float& Speed = chosen.Speed;
  static inline float& Control = chosen.Control;
  static inline float& ItemDraw = chosen.ItemDraw;
  static inline int32_t& Bounciness = chosen.Bounciness;
  static inline int32_t& Breakability = chosen.Breakability;
  static inline int32_t& Glitches = chosen.Glitches;
  static inline int32_t& Lives = chosen.Lives;
  static inline int32_t& ShapeType = chosen.ShapeType;  // 0 sphere, 1 capsule, 2 cube
  static inline int32_t& ShapeIndex = chosen.ShapeIndex;
  static inline int32_t& HighlightIndex = chosen.HighlightIndex;
  // True: a run starts with the chosen character's attributes; false: with the starter values.
  static inline bool& FirstTime = chosen.FirstTime;

  // Back to a fresh start of the process (tests, an engine restart).
  static void reset();
};

// Every field by name, as the scenario driver's "static:CharacterChoices" reads it.
nlohmann::json characterChoicesJson();
// Writes one field from JSON; false for an unknown field or a value that does not fit it.
bool setCharacterChoice(const std::string& field, const nlohmann::json& value);

}  // namespace bf
