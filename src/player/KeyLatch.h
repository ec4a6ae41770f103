#pragma once
// Key edges for the states, which read the keyboard in physics steps. A frame that runs no physics step
// (frames shorter than the step, as at 60 frames a second with 50 steps, or slow motion) would lose a key
// that went down or up in it; the latch keeps such an edge until a frame that runs steps has shown it to
// them, so every press reaches the player exactly once. Edges of a frame that runs steps are seen by each of
// its steps.
#include <array>
#include <cstdint>

#include "platform/core/Input.h"

namespace bf {

class KeyLatch {
 public:
  bool down(const Input& in, Key k) const { return in.getKeyDown(k) || down_[size_t(k)]; }
  bool up(const Input& in, Key k) const { return in.getKeyUp(k) || up_[size_t(k)]; }
  bool held(const Input& in, Key k) const { return in.getKey(k); }

  // Every physics step, before the states run.
  void stepRan(uint64_t frame) { lastStepFrame_ = frame; }
  // Every frame, after its physics steps.
  void endOfFrame(const Input& in, uint64_t frame);

 private:
  std::array<bool, size_t(Key::Count)> down_{};
  std::array<bool, size_t(Key::Count)> up_{};
  uint64_t lastStepFrame_ = UINT64_MAX;
};

}  // namespace bf
