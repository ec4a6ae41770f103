// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the save-file reader. Besides not crashing and not reading out of bounds, whatever the reader
// accepts as one of the game's classes must be exactly the bytes the writer makes for the record it read: the
// layout has one encoding per record, so any other input that gets through is a hole in the checks. A record
// of another class keeps no values to write back.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "progression/SaveClasses.h"
#include "progression/SaveFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto decoded = bf::decodeSaveRecord(std::span(data, size), bf::gameSaveClasses());
  if (!decoded) return 0;
  const bf::SaveRecord& rec = decoded.value();
  if (!rec.cls) return 0;
  auto again = bf::encodeSaveRecord(*rec.cls, std::span(rec.values).first(rec.cls->members.size()));
  if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
  return 0;
}
