#include "platform/core/Input.h"

#include <string_view>

namespace bf {

namespace {
constexpr const char* kNames[] = {"Space", "Escape", "A", "D", "W", "F1"};
}

const char* keyName(Key k) { return kNames[size_t(k)]; }

bool keyFromName(std::string_view name, Key& out) {
  for (size_t i = 0; i < size_t(Key::Count); ++i)
    if (name == kNames[i]) {
      out = Key(i);
      return true;
    }
  return false;
}

void Input::beginFrame() {
  for (auto& k : keys_) k.down = k.up = false;
  pointerDown_ = pointerUp_ = false;
}

void Input::setKey(Key k, bool held) {
  auto& s = keys_[idx(k)];
  if (held && !s.held) s.down = true;
  if (!held && s.held) s.up = true;
  s.held = held;
}

void Input::setPointerButton(bool held) {
  if (held && !pointerHeld_) pointerDown_ = true;
  if (!held && pointerHeld_) pointerUp_ = true;
  pointerHeld_ = held;
}

}  // namespace bf
