// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chosen character, carried from the menus into the game: one of the engine's game statics, so it
// outlives scene changes. Every field starts at 0 or false; ChoiceSave's load and the character panel write
// it, the game scene reads it. The values are held as the character choice record: its layout is the one list
// of the fields, which the driver's "static:CharacterChoices" walks.
#include <nlohmann/json.hpp>

#include "progression/ChoiceData.h"

namespace bf {

class Engine;

class CharacterChoices : public ChoiceData {
 public:
  // The engine's own.
  static CharacterChoices& of(Engine& engine);
};

// Every field by name, as the scenario driver's "static:CharacterChoices" reads it.
nlohmann::json characterChoicesJson(const CharacterChoices& choices);
// Writes one field from JSON; false for an unknown field or a value that does not fit it.
bool setCharacterChoice(CharacterChoices& choices, const std::string& field, const nlohmann::json& value);

}  // namespace bf
