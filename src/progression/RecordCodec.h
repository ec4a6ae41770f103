// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A save record as JSON, walking its layout: an object of its fields by name. A store's `data` field is such
// an object, or null when the store holds no record.
#include <optional>

#include "platform/core/FieldCodec.h"
#include "progression/ChoiceData.h"
#include "progression/ProgressionData.h"
#include "progression/SettingsData.h"

namespace bf {

// The record's fields by name.
template <class R>
json recordJson(const R& r) {
  json j = json::object();
  for (const auto& f : SaveLayout<R>::fields)
    std::visit(
        [&](auto m) {
          j[std::string(f.name)] = FieldCodec<std::remove_reference_t<decltype(r.*m)>>::save(r.*m);
        },
        f.member);
  return j;
}

// Writes the field named `name` from `value`; nothing changes when there is no such field or the value does
// not fit it (the error names the field).
template <class R>
Status setRecordField(R& r, std::string_view name, const json& value, const LoadContext& ctx) {
  for (const auto& f : SaveLayout<R>::fields) {
    if (f.name != name) continue;
    Status s = std::visit(
        [&](auto m) { return FieldCodec<std::remove_reference_t<decltype(r.*m)>>::load(value, r.*m, ctx); },
        f.member);
    return s ? s : Status::fail(std::string(name) + ": " + s.error());
  }
  const std::string field(name);
  return Status::fail("\"" + field + "\" is not a field of " + std::string(SaveLayout<R>::className));
}

template <class R>
struct RecordFieldCodec {
  static json save(const std::optional<R>& v) { return v ? recordJson(*v) : json(nullptr); }
  static Status load(const json& j, std::optional<R>& v, const LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return {};
    }
    if (!j.is_object()) return Status::fail("expected null or an object of the record's fields");
    R r{};
    for (const auto& [key, value] : j.items()) {
      if (Status s = setRecordField(r, key, value, ctx); !s) return s;
    }
    v = r;
    return {};
  }
};

template <>
struct FieldCodec<std::optional<ProgressionData>> : RecordFieldCodec<ProgressionData> {};
template <>
struct FieldCodec<std::optional<ChoiceData>> : RecordFieldCodec<ChoiceData> {};
template <>
struct FieldCodec<std::optional<SettingsData>> : RecordFieldCodec<SettingsData> {};

}  // namespace bf
