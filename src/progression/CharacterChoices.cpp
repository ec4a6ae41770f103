// SPDX-License-Identifier: GPL-3.0-or-later
#include "progression/CharacterChoices.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

#include "platform/app/Scenario.h"
#include "platform/core/Engine.h"

namespace bf {

namespace {

using C = CharacterChoices;

struct ChoiceField {
  std::string_view name;
  std::variant<float C::*, int32_t C::*, bool C::*> value;
};

const std::array<ChoiceField, 11>& choiceFields() {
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

// The type a member pointer points at.
template <class M>
struct MemberType;
template <class T>
struct MemberType<T C::*> {
  using type = T;
};

}  // namespace

CharacterChoices& CharacterChoices::of(Engine& engine) { return engine.statics<CharacterChoices>(); }

nlohmann::json characterChoicesJson(const CharacterChoices& choices) {
  nlohmann::json j = nlohmann::json::object();
  for (const ChoiceField& f : choiceFields())
    std::visit([&](auto m) { j[std::string(f.name)] = choices.*m; }, f.value);
  return j;
}

bool setCharacterChoice(CharacterChoices& choices, const std::string& field, const nlohmann::json& value) {
  for (const ChoiceField& f : choiceFields()) {
    if (f.name != field) continue;
    return std::visit(
        [&](auto m) {
          using V = typename MemberType<decltype(m)>::type;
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
          choices.*m = value.get<V>();
          return true;
        },
        f.value);
  }
  return false;
}

static const bool registeredWithDriver [[maybe_unused]] = registerScenarioStatic(
    "CharacterChoices", [](Engine& e) { return characterChoicesJson(CharacterChoices::of(e)); },
    [](Engine& e, const std::string& field, const nlohmann::json& value) {
      return setCharacterChoice(CharacterChoices::of(e), field, value);
    });

}  // namespace bf
