#pragma once
// SDL events into the engine's input model. Keys by their position on the keyboard (so W, A and D sit where
// they do on a QWERTY board whatever the layout), with aliases a player expects: arrows Left, Right and Up
// for A, D and W, Down for Space; on a gamepad the d-pad and left stick steer, A launches, B or X glitch,
// Start or Back pause. A key counts as held while any of its sources holds it. Mouse and fingers drive the
// pointer on the reference screen; events SDL makes up from the other kind (touch from mouse, mouse from
// touch) are dropped so that one press is one press.
#include <SDL.h>

#include <array>
#include <map>
#include <optional>
#include <set>

#include "platform/desktop/Letterbox.h"
#include "platform/core/Input.h"

namespace bf {

// The engine key for a keyboard key, if it has one.
std::optional<Key> keyForScancode(SDL_Scancode code);
// The engine key for a gamepad button, if it has one.
std::optional<Key> keyForGamepadButton(SDL_GameControllerButton button);

class InputMapper {
 public:
  InputMapper() = default;
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  // Applies one event. `box` maps window points (window coordinates, not drawable pixels) to the reference
  // screen.
  void handle(const SDL_Event& e, Input& in, const Letterbox& box);
  // Lets go of every key, finger and button (the window lost focus: nothing may stay stuck down).
  void releaseAll(Input& in);
  // Closes the gamepads opened so far; called before SDL's gamepad support shuts down, which frees them.
  void closePads();

 private:
  // What holds a key down: a keyboard key, or a button or stick direction of one gamepad.
  struct Source {
    enum Kind { Keyboard, PadButton, PadStick } kind;
    int device;  // gamepad instance, 0 for the keyboard
    int code;    // scancode, button, or stick direction (0 left, 1 right)
    auto operator<=>(const Source&) const = default;
  };
  void hold(Input& in, Key k, Source source, bool held);
  void axis(Input& in, SDL_JoystickID pad, Uint8 axis, Sint16 value);
  void updatePointerButton(Input& in);

  std::array<std::set<Source>, size_t(Key::Count)> held_;  // sources holding each key
  std::set<SDL_FingerID> fingers_;
  std::optional<SDL_FingerID> primaryFinger_;
  bool mouseHeld_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace bf
