// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the replay reader as the services server runs it (on bytes anyone can submit, with its frame cap).
// The input is read twice: as it is, and with its last four bytes made the right checksum, so that the fuzzer
// reaches past the checksum into the clock, the values and the frames. Whatever the bytes, the reader gives a
// recording or an error: a recording it gives holds at least one frame and no more than its size and the cap
// allow, every frame within the clock's clamp, and writing it again reads back the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/InputRecording.h"

namespace {

constexpr uint64_t kServerCap = 864'000;

void check(const std::vector<uint8_t>& bytes) {
  auto rec = bf::decodeRecording(bytes, kServerCap);
  if (!rec) return;
  if (rec->frames.empty() || rec->frames.size() > kServerCap ||
      rec->frames.size() > 216'000 + 64 * bytes.size())
    std::abort();
  for (const bf::InputFrame& f : rec->frames)
    if (!(f.delta >= 0 && f.delta <= bf::Clock::kMaxFrameDelta)) std::abort();
  const std::vector<uint8_t> once = bf::encodeRecording(*rec);
  auto again = bf::decodeRecording(once, kServerCap);
  if (!again || again->frames != rec->frames || again->values != rec->values ||
      !(again->clock == rec->clock) || again->seed != rec->seed || bf::encodeRecording(*again) != once)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  check(bytes);
  if (size >= 10) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i + 4 < size; ++i) h = (h ^ bytes[i]) * 16777619u;
    for (int i = 0; i < 4; ++i) bytes[size - 4 + size_t(i)] = uint8_t(h >> (8 * i));
    check(bytes);
  }
  return 0;
}
