// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes a replay played through the whole game, as `bitfall --replay FILE --headless` plays it: the recorded
// saves put back, the character, the day of a daily run, then every frame on the real scenes and assets. The
// input's last four bytes are made the right checksum, so that mutations reach the game. Each input runs in
// an engine of its own (and so with the game's statics of its own, fresh) on a data folder of its own, and at
// most ten seconds of its frames, so that one input stays far inside the run's time limit. Nothing may crash,
// hang or read out of bounds.
#include <cstdint>
#include <sstream>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/InputRecording.h"
#include "platform/core/TempFolder.h"
#include "run/ReplayCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 10) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  uint32_t h = 2166136261u;
  for (size_t i = 0; i + 4 < size; ++i) h = (h ^ bytes[i]) * 16777619u;
  for (int i = 0; i < 4; ++i) bytes[size - 4 + size_t(i)] = uint8_t(h >> (8 * i));
  auto rec = bf::decodeRecording(bytes);
  if (!rec) return 0;
  constexpr size_t kMaxFrames = 600;
  if (rec->frames.size() > kMaxFrames) rec->frames.resize(kMaxFrames);

  bf::TempFolder folder("bitfall-fuzz-replay");
  bf::EngineConfig config;
  config.dataDir = folder.path();
  config.seed = rec->seed;
  {
    bf::Engine engine(config);
    engine.log().setConsole(false);
    if (bf::startReplay(engine, *rec)) {
      std::ostringstream report;
      (void)bf::finishReplayHeadless(engine, "fuzz.bfr", report);
    }
  }
  return 0;
}
