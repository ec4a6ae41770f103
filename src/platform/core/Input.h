// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input model for one frame: the state of each action (went down, held, went up) of the game's action map
// (ActionMap.h), the number of touches, the primary mouse button, and the pointer on the portrait reference
// screen (1080 x 1920, origin top left, y down). A backend or a script writes it before the frame; the game
// reads it during the frame.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ActionMap.h"
#include "platform/core/Math.h"

namespace bf {

// Everything a frame's input holds that play reads, as plain bits: what a recording keeps of each frame.
struct InputSnapshot {
  uint16_t keysDown = 0, keysHeld = 0, keysUp = 0;  // bit i is action i
  uint8_t pointer = 0;                              // bit 0 went down, 1 held, 2 went up
  uint8_t touches = 0;
  Vec2 position{-1, -1};
  uint8_t window = 0;  // bit 0 the window lost the focus, 1 it is hidden, 2 a gamepad went away this frame
  bool operator==(const InputSnapshot&) const = default;
};

class Input {
 public:
  static constexpr float kRefWidth = 1080, kRefHeight = 1920;

  // The actions read and the keys and buttons they are bound to by default.
  const ActionMap& actions() const { return actions_; }
  void setActions(ActionMap actions);

  // By name (kept for the frame), or by index; an action the map does not have is never pressed.
  bool down(std::string_view action) const { return down(actions_.find(action)); }
  bool held(std::string_view action) const { return held(actions_.find(action)); }
  bool up(std::string_view action) const { return up(actions_.find(action)); }
  bool down(ActionId a) const { return valid(a) && state_[size_t(a)].down && !state_[size_t(a)].taken; }
  bool held(ActionId a) const { return valid(a) && state_[size_t(a)].held; }
  bool up(ActionId a) const { return valid(a) && state_[size_t(a)].up; }
  int touches() const { return touches_; }
  // The primary button (or a finger) went down this frame.
  bool pointerWentDown() const { return pointerDown_; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerWentUp() const { return pointerUp_; }
  Vec2 pointer() const { return pointer_; }
  // The name of a keyboard key that went down this frame, bound to anything or not ("S", "Left Shift"); empty
  // when none did. For binding keys in the options.
  const std::string& pressedKeyName() const { return pressedKeyName_; }
  // What the window tells the game as the player looks away: it lost the keys to another window, it was
  // hidden (minimised, or its tab put away), a gamepad was unplugged this frame. A run pauses on each, so
  // they are input like the keys, recorded and replayed with them. Headless, the window is always there.
  bool focused() const { return focused_; }
  bool visible() const { return visible_; }
  bool gamepadUnplugged() const { return gamepadUnplugged_; }

  // Backend side: start a frame (clears went-down and went-up), then report what happened.
  void beginFrame() {
    for (auto& s : state_) s.down = s.up = s.taken = false;
    pointerDown_ = pointerUp_ = false;
    gamepadUnplugged_ = false;
    pressedKeyName_.clear();
  }
  // An action as the backend resolved it from its keys and buttons.
  void setAction(ActionId a, bool held) {
    if (!valid(a)) return;
    auto& s = state_[size_t(a)];
    if (held && !s.held) s.down = true;
    if (!held && s.held) s.up = true;
    s.held = held;
  }
  // A key by name, driving the actions the map binds it to by default (a script's keys): an action is held
  // while any of its keys is. False, changing nothing, for a key bound to no action.
  bool setKey(std::string_view key, bool held);
  void setTouches(int n) { touches_ = n < 0 ? 0 : n; }
  void setPointer(Vec2 p) { pointer_ = p; }
  void setPointerButton(bool held) {
    if (held && !pointerHeld_) pointerDown_ = true;
    if (!held && pointerHeld_) pointerUp_ = true;
    pointerHeld_ = held;
  }
  void setPressedKeyName(std::string name) { pressedKeyName_ = std::move(name); }
  void setFocused(bool on) { focused_ = on; }
  void setVisible(bool on) { visible_ = on; }
  void unplugGamepad() { gamepadUnplugged_ = true; }
  // A control took this frame's press of `action` for itself (Escape closing a panel): from now on in this
  // frame neither it nor any action sharing a default key with it (the pause on Escape) reads as gone down.
  // The frame's recorded input still holds the press, for the control to take again when it is replayed.
  void takeDown(std::string_view action);

  InputSnapshot snapshot() const;
  // Puts the frame's state back exactly as `s` holds it (a replay); the pressed key name is cleared.
  void restore(const InputSnapshot& s);

 private:
  struct ActionState {
    bool down = false, held = false, up = false, taken = false;
  };
  static bool valid(ActionId a) { return a >= 0 && a < kMaxActions; }
  ActionMap actions_;
  std::array<ActionState, kMaxActions> state_{};
  std::vector<std::string> heldKeys_;  // the script's keys held down
  int touches_ = 0;
  bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
  Vec2 pointer_{-1, -1};
  bool focused_ = true, visible_ = true, gamepadUnplugged_ = false;
  std::string pressedKeyName_;
};

}  // namespace bf
