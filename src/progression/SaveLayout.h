// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Binds a record type to its class in a save file. Each record specialises SaveLayout with its class name and
// its fields in file order (name and member), and the templates below turn records into file values and back,
// so the order of the fields is written down once.
#include <array>
#include <cassert>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "progression/SaveFormat.h"

namespace bf {

template <class R>
struct SaveField {
  std::string_view name;
  std::variant<int32_t R::*, float R::*, bool R::*> member;
  SaveRange range{};  // what a loaded record may hold (SaveFormat.h); any value of the type when not given
};

// Specialised by each record:
//   static constexpr std::string_view className;
//   static constexpr std::array<SaveField<R>, N> fields;
template <class R>
struct SaveLayout;

template <class R>
const SaveClass& saveClassOf() {
  static constexpr auto members = [] {
    constexpr auto& fields = SaveLayout<R>::fields;
    std::array<SaveMember, fields.size()> m{};
    for (size_t i = 0; i < fields.size(); ++i) {
      constexpr SaveType types[] = {SaveType::Int32, SaveType::Single, SaveType::Boolean};
      m[i] = {fields[i].name, types[fields[i].member.index()], fields[i].range};
    }
    return m;
  }();
  static_assert(members.size() <= kMaxSaveMembers);
  static const SaveClass cls{SaveLayout<R>::className, members};
  return cls;
}

template <class R>
std::array<SaveValue, kMaxSaveMembers> saveValuesOf(const R& record) {
  std::array<SaveValue, kMaxSaveMembers> values{};
  const auto& fields = SaveLayout<R>::fields;
  for (size_t i = 0; i < fields.size(); ++i)
    std::visit([&](auto member) { values[i] = record.*member; }, fields[i].member);
  return values;
}

template <class R>
std::vector<uint8_t> encodeRecord(const R& record) {
  auto values = saveValuesOf(record);
  return encodeSaveRecord(saveClassOf<R>(), std::span(values).first(SaveLayout<R>::fields.size()));
}

// The record held by `decoded`, which must be of R's class (asserted).
template <class R>
R recordFrom(const SaveRecord& decoded) {
  assert(decoded.cls == &saveClassOf<R>());
  R record{};
  const auto& fields = SaveLayout<R>::fields;
  for (size_t i = 0; i < fields.size(); ++i)
    std::visit(
        [&](auto member) {
          using V = std::remove_reference_t<decltype(record.*member)>;
          record.*member = std::get<V>(decoded.values[i]);
        },
        fields[i].member);
  return record;
}

}  // namespace bf
