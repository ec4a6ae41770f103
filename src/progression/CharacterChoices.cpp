// SPDX-License-Identifier: GPL-3.0-or-later
#include "progression/CharacterChoices.h"

#include "platform/app/Scenario.h"
#include "platform/core/Engine.h"
#include "progression/RecordCodec.h"

namespace bf {

CharacterChoices& CharacterChoices::of(Engine& engine) {
  return engine.statics<CharacterChoices>();
}

nlohmann::json characterChoicesJson(const CharacterChoices& choices) {
  return recordJson(static_cast<const ChoiceData&>(choices));
}

bool setCharacterChoice(CharacterChoices& choices, const std::string& field, const nlohmann::json& value) {
  return bool(setRecordField(static_cast<ChoiceData&>(choices), field, value, LoadContext{}));
}

static const bool registeredWithDriver [[maybe_unused]] = registerScenarioStatic(
    "CharacterChoices", [](Engine& e) { return characterChoicesJson(CharacterChoices::of(e)); },
    [](Engine& e, const std::string& field, const nlohmann::json& value) {
      return setCharacterChoice(CharacterChoices::of(e), field, value);
    });

}  // namespace bf
