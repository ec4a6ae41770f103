// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/KeyLatch.h"

namespace bf {

void KeyLatch::beginStep(const Input& in, uint64_t frame) {
  const bool firstOfFrame = lastStepFrame_ != frame;
  lastStepFrame_ = frame;
  for (size_t i = 0; i < size_t(Key::Count); ++i) {
    const Key k = Key(i);
    step_[i] = firstOfFrame ? Edges{kept_[i].down || in.getKeyDown(k), kept_[i].up || in.getKeyUp(k)} : Edges{};
  }
  if (firstOfFrame) kept_ = {};
}

void KeyLatch::endOfFrame(const Input& in, uint64_t frame) {
  // A step in this frame has already received these edges; keeping them would repeat the press.
  if (lastStepFrame_ == frame) return;
  for (size_t i = 0; i < size_t(Key::Count); ++i) {
    const Key k = Key(i);
    kept_[i].down = kept_[i].down || in.getKeyDown(k);
    kept_[i].up = kept_[i].up || in.getKeyUp(k);
  }
}

}  // namespace bf
