// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chosen character, carried from the menus into the game: one of the engine's game statics, so it outlives
// scene changes. Every field starts at 0 or false; ChoiceSave's load and the character panel write it, the game
// scene reads it.
#include <cstdint>
#include <nlohmann/json.hpp>

namespace bf {

class Engine;

class CharacterChoices {
public:
  float Speed = 0;
  float Control = 0;
  float ItemDraw = 0;
  int32_t Bounciness = 0;
  int32_t Breakability = 0;
  int32_t Glitches = 0;
  int32_t Lives = 0;
  int32_t ShapeType = 0;  // 0 sphere, 1 capsule, 2 cube
  int32_t ShapeIndex = 0;
  int32_t HighlightIndex = 0;
  // True: a run starts with the chosen character's attributes; false: with the starter values.
  bool FirstTime = false;

  // The engine's own.
  static CharacterChoices& of(Engine& engine);
};

// Every field by name, as the scenario driver's "static:CharacterChoices" reads it.
nlohmann::json characterChoicesJson(const CharacterChoices& choices);
// Writes one field from JSON; false for an unknown field or a value of the wrong kind.
bool setCharacterChoice(CharacterChoices& choices, const std::string& field, const nlohmann::json& value);

}  // namespace bf
