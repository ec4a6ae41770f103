// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the replay reader as the services server runs it (on bytes anyone can submit, with its frame cap).
// Besides not crashing and not reading out of bounds, a replay it accepts must read back the same once
// written again: writing is the reader's inverse on everything it lets through.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/InputRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  auto decoded = bf::decodeRecording(bytes, 864'000);
  if (!decoded) return 0;
  const std::vector<uint8_t> once = bf::encodeRecording(decoded.value());
  auto again = bf::decodeRecording(once, 864'000);
  if (!again || bf::encodeRecording(again.value()) != once) std::abort();
  return 0;
}
