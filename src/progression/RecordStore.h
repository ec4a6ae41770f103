// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A store is a component that holds a save record's fields by deriving from the record (ProgressionSave from
// ProgressionData, ...), so the record's layout table (SaveLayout) is the one list of them: these register
// them as the store's scene fields and copy a loaded record in. Adding a field to a record is its member and
// its line in the table.
#include <optional>
#include <string>
#include <variant>

#include "platform/core/Engine.h"
#include "progression/RecordCodec.h"
#include "progression/SaveSystem.h"

namespace bf {

// The record's fields under their file names, then "data" (the record last written or read through the
// store).
template <class R, class Store>
void describeRecordFields(Describe<Store>& d) {
  static_assert(std::is_base_of_v<R, Store>);
  for (const auto& f : SaveLayout<R>::fields)
    std::visit([&](auto member) { d.field(std::string(f.name), member); }, f.member);
  d.field("data", &Store::data);
}

// Takes every field of the record in the file at `path` (read by `load`); with no file, or one that cannot be
// read, nothing changes. True when the record was taken.
template <class R, class Store>
bool loadRecordInto(Store& store, const std::string& path, std::optional<R> (*load)(Engine&)) {
  if (!SaveSystem::fileExists(path)) {
    SaveSystem::reportMissing(store.engine(), path);
    return false;
  }
  auto loaded = load(store.engine());
  if (!loaded) return false;
  store.data = loaded;
  static_cast<R&>(store) = *loaded;
  return true;
}

}  // namespace bf
