// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scene and scenario values of a store's `data` field: null when the store holds no record, otherwise an object
// of the record's fields by name.
#include <optional>

#include "platform/core/FieldCodec.h"
#include "progression/ChoiceData.h"
#include "progression/ProgressionData.h"
#include "progression/SettingsData.h"

namespace bf {

template <class R>
struct RecordFieldCodec {
  static json save(const std::optional<R>& v) {
    if (!v) return nullptr;
    json j = json::object();
    for (const auto& f : SaveLayout<R>::fields) std::visit([&](auto m) { j[std::string(f.name)] = (*v).*m; }, f.member);
    return j;
  }
  static Status load(const json& j, std::optional<R>& v, const LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return {};
    }
    if (!j.is_object()) return Status::fail("expected null or an object of the record's fields");
    R r{};
    for (const auto& item : j.items()) {
      // Named, not bound, so that the lambda below can take them on every compiler.
      const std::string& key = item.key();
      const json& value = item.value();
      const SaveField<R>* field = nullptr;
      for (const auto& f : SaveLayout<R>::fields)
        if (f.name == key) field = &f;
      if (!field) return Status::fail("\"" + key + "\" is not a field of " + std::string(SaveLayout<R>::className));
      Status s = std::visit(
          [&](auto m) {
            using V = std::remove_reference_t<decltype(r.*m)>;
            return FieldCodec<V>::load(value, r.*m, ctx);
          },
          field->member);
      if (!s) return Status::fail(key + ": " + s.error());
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
