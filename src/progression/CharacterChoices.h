// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chosen character, carried from the menus into the game: a static holder that outlives scene changes.
// Every field starts at 0 or false; ChoiceSave's load and the character panel write it, the game scene reads it.
#include <cstdint>
#include <nlohmann/json.hpp>

namespace bf {

class CharacterChoices {
public:
  CharacterChoices() = delete;

  static inline float Speed = 0;
  static inline float Control = 0;
  static inline float ItemDraw = 0;
  static inline int32_t Bounciness = 0;
  static inline int32_t Breakability = 0;
  static inline int32_t Glitches = 0;
  static inline int32_t Lives = 0;
  static inline int32_t ShapeType = 0;  // 0 sphere, 1 capsule, 2 cube
  static inline int32_t ShapeIndex = 0;
  static inline int32_t HighlightIndex = 0;
  // True: a run starts with the chosen character's attributes; false: with the starter values.
  static inline bool FirstTime = false;

  // Back to a fresh start of the process (tests, an engine restart).
  static void reset();
};

// Every field by name, as the scenario driver's "static:CharacterChoices" reads it.
nlohmann::json characterChoicesJson();
// Writes one field from JSON; false for an unknown field or a value of the wrong kind.
bool setCharacterChoice(const std::string& field, const nlohmann::json& value);

}  // namespace bf
