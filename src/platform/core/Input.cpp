// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Input.h"

#include <algorithm>

namespace bf {

void Input::setActions(ActionMap actions) {
  actions_ = std::move(actions);
  state_ = {};
  heldKeys_.clear();
}

bool Input::setKey(std::string_view key, bool held) {
  uint16_t bits = actions_.forKey(key);
  if (bits == 0) return false;
  auto it = std::find(heldKeys_.begin(), heldKeys_.end(), key);
  if (held && it == heldKeys_.end()) heldKeys_.emplace_back(key);
  if (!held && it != heldKeys_.end()) heldKeys_.erase(it);
  for (ActionId a = 0; a < ActionId(actions_.actions().size()); ++a) {
    if (!(bits >> a & 1)) continue;
    const auto& keys = actions_.actions()[size_t(a)].keys;
    setAction(a, std::any_of(heldKeys_.begin(), heldKeys_.end(), [&](const std::string& k) {
                return std::find(keys.begin(), keys.end(), k) != keys.end();
              }));
  }
  return true;
}

void Input::takeDown(std::string_view action) {
  const ActionId taken = actions_.find(action);
  if (taken == kNoAction) return;
  uint16_t sharing = uint16_t(1u << taken);
  for (const std::string& k : actions_.actions()[size_t(taken)].keys) sharing |= actions_.forKey(k);
  for (ActionId a = 0; a < kMaxActions; ++a)
    if (sharing >> a & 1) state_[size_t(a)].taken = true;
}

InputSnapshot Input::snapshot() const {
  InputSnapshot s;
  for (size_t i = 0; i < state_.size(); ++i) {
    s.keysDown |= uint16_t(uint16_t(state_[i].down) << i);
    s.keysHeld |= uint16_t(uint16_t(state_[i].held) << i);
    s.keysUp |= uint16_t(uint16_t(state_[i].up) << i);
  }
  s.pointer = uint8_t(pointerDown_) | uint8_t(pointerHeld_) << 1 | uint8_t(pointerUp_) << 2;
  s.touches = uint8_t(touches_ > 255 ? 255 : touches_);
  s.position = pointer_;
  s.window = uint8_t(!focused_) | uint8_t(!visible_) << 1 | uint8_t(gamepadUnplugged_) << 2;
  return s;
}

void Input::restore(const InputSnapshot& s) {
  for (size_t i = 0; i < state_.size(); ++i)
    state_[i] = {bool(s.keysDown >> i & 1), bool(s.keysHeld >> i & 1), bool(s.keysUp >> i & 1), false};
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
