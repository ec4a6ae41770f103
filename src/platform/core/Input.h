// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input model for one frame: key states (went down, held, went up), the number of touches, the primary mouse
// button, and the pointer on the portrait reference screen (1080 x 1920, origin top left, y down). A backend or a
// script writes it before the frame; the game reads it during the frame.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace bf {

// The game's keys, then the menu navigation keys: Up, Down, Left and Right move the selected control and
// Enter presses it (UiNavigation.h). The backend holds a navigation key together with the game key of the same
// physical key where both exist (the left arrow holds both A and Left).
enum class Key { Space, Escape, A, D, W, F1, Up, Down, Left, Right, Enter, Count };
const char* keyName(Key k);
// "Space", "Escape", "A", "D", "W", "F1", "Up", "Down", "Left", "Right", "Enter"; false when the name is unknown.
bool keyFromName(std::string_view name, Key& out);

// Everything a frame's input holds that play reads, as plain bits: what a recording keeps of each frame.
struct InputSnapshot {
  uint16_t keysDown = 0, keysHeld = 0, keysUp = 0;  // bit i is Key(i)
  uint8_t pointer = 0;                              // bit 0 went down, 1 held, 2 went up
  uint8_t touches = 0;
  Vec2 position{-1, -1};
  uint8_t window = 0;  // bit 0 the window lost the focus, 1 it is hidden, 2 a gamepad went away this frame
  bool operator==(const InputSnapshot&) const = default;
};

class Input {
public:
  static constexpr float kRefWidth = 1080, kRefHeight = 1920;

  bool getKeyDown(Key k) const { return keys_[idx(k)].down && !keys_[idx(k)].taken; }
  bool getKey(Key k) const { return keys_[idx(k)].held; }
  bool getKeyUp(Key k) const { return keys_[idx(k)].up; }
  int touchCount() const { return touches_; }
  // The primary button (or a finger) went down this frame.
  bool mouseButtonDown() const { return pointerDown_; }
  bool mouseButtonHeld() const { return pointerHeld_; }
  bool mouseButtonUp() const { return pointerUp_; }
  Vec2 pointer() const { return pointer_; }
  // The name of a keyboard key that went down this frame, bound to anything or not ("S", "Left Shift"); empty
  // when none did. For binding keys in the options.
  const std::string& pressedKeyName() const { return pressedKeyName_; }
  // What the window tells the game as the player looks away: it lost the keys to another window, it was hidden
  // (minimised, or its tab put away), a gamepad was unplugged this frame. A run pauses on each, so they are
  // input like the keys, recorded and replayed with them. Headless, the window is always there.
  bool focused() const { return focused_; }
  bool visible() const { return visible_; }
  bool gamepadUnplugged() const { return gamepadUnplugged_; }

  // Backend side: start a frame (clears went-down and went-up), then report what happened.
  void beginFrame();
  void setKey(Key k, bool held);
  void setTouches(int n) { touches_ = n < 0 ? 0 : n; }
  void setPointer(Vec2 p) { pointer_ = p; }
  void setPointerButton(bool held);
  void setPressedKeyName(std::string name) { pressedKeyName_ = std::move(name); }
  void setFocused(bool on) { focused_ = on; }
  void setVisible(bool on) { visible_ = on; }
  void unplugGamepad() { gamepadUnplugged_ = true; }
  // A control took this frame's press of `k` for itself (Escape closing a panel): from now on in this frame the
  // key does not read as gone down. The frame's recorded input still holds the press, for the control to take
  // again when it is replayed.
  void takeKeyDown(Key k) { keys_[idx(k)].taken = true; }

  InputSnapshot snapshot() const;
  // Puts the frame's state back exactly as `s` holds it (a replay); the pressed key name is cleared.
  void restore(const InputSnapshot& s);

private:
  struct KeyState {
    bool down = false, held = false, up = false, taken = false;
  };
  static size_t idx(Key k) { return size_t(k); }
  std::array<KeyState, size_t(Key::Count)> keys_{};
  int touches_ = 0;
  bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
  Vec2 pointer_{-1, -1};
  bool focused_ = true, visible_ = true, gamepadUnplugged_ = false;
  std::string pressedKeyName_;
};

}  // namespace bf
