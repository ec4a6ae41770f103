// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/InputReplay.h"

namespace bf {

void InputReplay::startRecording(uint64_t seed, std::map<std::string, std::string> values) {
  rec_ = {};
  rec_.seed = seed;
  rec_.clock = engine_.time().state();
  rec_.values = std::move(values);
  recording_ = true;
}

InputRecording InputReplay::stopRecording(const std::map<std::string, std::string>& values) {
  recording_ = false;
  // A value given here replaces one of the same name from the start.
  for (const auto& [name, value] : values) rec_.values[name] = value;
  return rec_;
}

void InputReplay::play(InputRecording r) {
  played_ = std::move(r);
  engine_.time().restore(played_.clock);
  next_ = 0;
  reached_.clear();
  playing_ = true;
  recording_ = false;
}

float InputReplay::playNext(float fallback) {
  if (!playing_ || next_ >= played_.frames.size()) return fallback;
  // Advancing here makes finished() true once the last frame is handed out, before it has run.
  const InputFrame& f = played_.frames[next_++];
  engine_.input().restore(f.input);
  return f.delta;
}

void InputReplay::frameStart() {
  if (recording_) rec_.frames.push_back({engine_.time().frameDelta(), engine_.input().snapshot()});
}

}  // namespace bf
