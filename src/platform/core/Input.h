#pragma once
// The input model for one frame: key states (went down, held, went up), the number of touches, the primary mouse
// button, and the pointer on the portrait reference screen (1080 x 1920, origin top left, y down). A backend or a
// script writes it before the frame; the game reads it during the frame.
#include <array>
#include <string_view>

#include "platform/core/Math.h"

namespace bf {

enum class Key { Space, Escape, A, D, W, F1, Count };
const char* keyName(Key k);
// "Space", "Escape", "A", "D", "W", "F1"; false when the name is unknown.
bool keyFromName(std::string_view name, Key& out);

class Input {
public:
  static constexpr float kRefWidth = 1080, kRefHeight = 1920;

  bool getKeyDown(Key k) const { return keys_[idx(k)].down; }
  bool getKey(Key k) const { return keys_[idx(k)].held; }
  bool getKeyUp(Key k) const { return keys_[idx(k)].up; }
  int touchCount() const { return touches_; }
  // The primary button (or a finger) went down this frame.
  bool mouseButtonDown() const { return pointerDown_; }
  bool mouseButtonHeld() const { return pointerHeld_; }
  bool mouseButtonUp() const { return pointerUp_; }
  Vec2 pointer() const { return pointer_; }

  // Backend side: start a frame (clears went-down and went-up), then report what happened.
  void beginFrame();
  void setKey(Key k, bool held);
  void setTouches(int n) { touches_ = n < 0 ? 0 : n; }
  void setPointer(Vec2 p) { pointer_ = p; }
  void setPointerButton(bool held);

private:
  struct KeyState {
    bool down = false, held = false, up = false;
  };
  static size_t idx(Key k) { return size_t(k); }
  std::array<KeyState, size_t(Key::Count)> keys_{};
  int touches_ = 0;
  bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
  Vec2 pointer_{-1, -1};
};

}  // namespace bf
