#include "player/KeyLatch.h"

namespace bf {

void KeyLatch::endOfFrame(const Input& in, uint64_t frame) {
  const bool stepsSawThisFrame = lastStepFrame_ == frame;
  for (size_t i = 0; i < size_t(Key::Count); ++i) {
    const Key k = Key(i);
    down_[i] = stepsSawThisFrame ? false : (down_[i] || in.getKeyDown(k));
    up_[i] = stepsSawThisFrame ? false : (up_[i] || in.getKeyUp(k));
  }
}

}  // namespace bf
