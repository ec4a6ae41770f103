// SPDX-License-Identifier: GPL-3.0-or-later
#include "progression/CharacterChoices.h"

#include "platform/app/Scenario.h"
#include "platform/core/GameStatics.h"
#include "progression/RecordCodec.h"

namespace bf {

void CharacterChoices::reset() {
  chosen = {};
}
BF_STATIC_RESET(&CharacterChoices::reset)

namespace {
StaticRestore copyCharacterChoices() {
  return [values = CharacterChoices::chosen] { CharacterChoices::chosen = values; };
}
}  // namespace
BF_STATIC_COPY(&copyCharacterChoices)

nlohmann::json characterChoicesJson() {
  return recordJson(CharacterChoices::chosen);
}

bool setCharacterChoice(const std::string& field, const nlohmann::json& value) {
  return bool(setRecordField(CharacterChoices::chosen, field, value, LoadContext{}));
}

static const bool registeredWithDriver [[maybe_unused]] =
    registerScenarioStatic("CharacterChoices", characterChoicesJson, setCharacterChoice);

}  // namespace bf
