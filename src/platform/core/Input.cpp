// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Input.h"

#include <string_view>

namespace bf {

namespace {
// Indexed by Key, so the order must follow the enum.
constexpr const char* kNames[] = {"Space", "Escape", "A", "D", "W", "F1", "Up", "Down", "Left", "Right", "Enter"};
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
  for (auto& k : keys_) k.down = k.up = k.taken = false;
  pointerDown_ = pointerUp_ = false;
  gamepadUnplugged_ = false;
  pressedKeyName_.clear();
}

void Input::setKey(Key k, bool held) {
  auto& s = keys_[idx(k)];
  // Reporting a held key again makes no edge; a press and release within one frame leave both down
  // and up set.
  if (held && !s.held) s.down = true;
  if (!held && s.held) s.up = true;
  s.held = held;
}

void Input::setPointerButton(bool held) {
  if (held && !pointerHeld_) pointerDown_ = true;
  if (!held && pointerHeld_) pointerUp_ = true;
  pointerHeld_ = held;
}

InputSnapshot Input::snapshot() const {
  InputSnapshot s;
  for (size_t i = 0; i < keys_.size(); ++i) {
    s.keysDown |= uint16_t(keys_[i].down) << i;
    s.keysHeld |= uint16_t(keys_[i].held) << i;
    s.keysUp |= uint16_t(keys_[i].up) << i;
  }
  s.pointer = uint8_t(pointerDown_) | uint8_t(pointerHeld_) << 1 | uint8_t(pointerUp_) << 2;
  s.touches = uint8_t(touches_ > 255 ? 255 : touches_);
  s.position = pointer_;
  s.window = uint8_t(!focused_) | uint8_t(!visible_) << 1 | uint8_t(gamepadUnplugged_) << 2;
  return s;
}

void Input::restore(const InputSnapshot& s) {
  for (size_t i = 0; i < keys_.size(); ++i)
    keys_[i] = {bool(s.keysDown >> i & 1), bool(s.keysHeld >> i & 1), bool(s.keysUp >> i & 1), false};
  pointerDown_ = s.pointer & 1;
  pointerHeld_ = s.pointer >> 1 & 1;
  pointerUp_ = s.pointer >> 2 & 1;
  touches_ = s.touches;
  pointer_ = s.position;
  focused_ = !(s.window & 1);
  visible_ = !(s.window >> 1 & 1);
  gamepadUnplugged_ = s.window >> 2 & 1;
  pressedKeyName_.clear();
}

}  // namespace bf
