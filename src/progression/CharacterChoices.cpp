// SPDX-License-Identifier: GPL-3.0-or-later
#include "progression/CharacterChoices.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/app/Scenario.h"
#include "platform/core/GameStatics.h"

namespace bf {

namespace {

struct ChoiceField {
  std::string_view name;
  std::variant<float*, int32_t*, bool*> value;
};

const std::array<ChoiceField, 11>& choiceFields() {
  using C = CharacterChoices;
  static const std::array<ChoiceField, 11> fields{{
      {"Speed", &C::Speed},
      {"Control", &C::Control},
      {"ItemDraw", &C::ItemDraw},
      {"Bounciness", &C::Bounciness},
      {"Breakability", &C::Breakability},
      {"Glitches", &C::Glitches},
      {"Lives", &C::Lives},
      {"ShapeType", &C::ShapeType},
      {"ShapeIndex", &C::ShapeIndex},
      {"HighlightIndex", &C::HighlightIndex},
      {"FirstTime", &C::FirstTime},
  }};
  return fields;
}

}  // namespace

void CharacterChoices::reset() {
  for (const ChoiceField& f : choiceFields()) std::visit([](auto* p) { *p = {}; }, f.value);
}
BF_STATIC_RESET(&CharacterChoices::reset)

namespace {
StaticRestore copyCharacterChoices() {
  std::vector<std::variant<float, int32_t, bool>> values;
  for (const ChoiceField& f : choiceFields()) std::visit([&](auto* p) { values.emplace_back(*p); }, f.value);
  return [values] {
    for (size_t i = 0; i < values.size(); ++i)
      std::visit([&](auto* p) { *p = std::get<std::remove_pointer_t<decltype(p)>>(values[i]); },
                 choiceFields()[i].value);
  };
}
}  // namespace
BF_STATIC_COPY(&copyCharacterChoices)

nlohmann::json characterChoicesJson() {
  nlohmann::json j = nlohmann::json::object();
  for (const ChoiceField& f : choiceFields()) std::visit([&](auto* p) { j[std::string(f.name)] = *p; }, f.value);
  return j;
}

bool setCharacterChoice(const std::string& field, const nlohmann::json& value) {
  for (const ChoiceField& f : choiceFields()) {
    if (f.name != field) continue;
    return std::visit(
        [&](auto* p) {
          using V = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<V, bool>) {
            if (!value.is_boolean()) return false;
          } else if constexpr (std::is_integral_v<V>) {
            if (!value.is_number_integer()) return false;
            if (value.is_number_unsigned() ? value.get<uint64_t>() > uint64_t(INT32_MAX)
                                           : value.get<int64_t>() < INT32_MIN || value.get<int64_t>() > INT32_MAX)
              return false;
          } else {
            if (!value.is_number()) return false;
          }
          *p = value.get<V>();
          return true;
        },
        f.value);
  }
  return false;
}

static const bool registeredWithDriver [[maybe_unused]] =
    registerScenarioStatic("CharacterChoices", characterChoicesJson, setCharacterChoice);

}  // namespace bf
