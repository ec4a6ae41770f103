// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SDL events into the engine's input model. Keys by their position on the keyboard (so W, A and D sit where
// they do on a QWERTY board whatever the layout), bound as the player's options say (by default with the
// aliases a player expects: arrows Left, Right and Up for A, D and W, Down for Space); F1 and the backquote are
// the debug key. On a gamepad the d-pad and left stick steer, A launches, B or X glitch, Start or Back pause.
// The arrows, Enter, the d-pad, the left stick and the pad's A also hold the menu navigation keys (Up, Down,
// Left, Right, Enter), beside their game keys. A key counts as held while any of its sources holds it. Mouse and
// fingers drive the
// pointer on the reference screen; events SDL makes up from the other kind (touch from mouse, mouse from
// touch) are dropped so that one press is one press.
#include <SDL.h>

#include <array>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>

#include <string>
#include <vector>

#include "platform/core/PlayerOptions.h"
#include "platform/desktop/Letterbox.h"
#include "platform/core/Input.h"

namespace bf {

// The engine key for a gamepad button, if it has one.
std::optional<Key> keyForGamepadButton(SDL_GameControllerButton button);
// The menu navigation key a keyboard key or a gamepad button also holds, if any.
std::optional<Key> navKeyForScancode(SDL_Scancode code);
std::optional<Key> navKeyForGamepadButton(SDL_GameControllerButton button);

class InputMapper {
 public:
  InputMapper();
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  // Applies one event. `box` maps window points (window coordinates, not drawable pixels) to the reference
  // screen.
  void handle(const SDL_Event& e, Input& in, const Letterbox& box);
  // Binds the keyboard keys of `options` in place of the ones bound so far and turns gamepads on or off. Gives a
  // line for each key name the keyboard does not have (that name is skipped).
  std::vector<std::string> configure(const PlayerOptions& options);
  // The engine key a keyboard key is bound to, if any.
  std::optional<Key> keyFor(SDL_Scancode code) const;

  // Lets go of every key, finger and button (the window lost focus: nothing may stay stuck down).
  void releaseAll(Input& in);
  // Closes the gamepads opened so far; called before SDL's gamepad support shuts down, which frees them.
  void closePads();

 private:
  // What holds a key down: a keyboard key, or a button or stick direction of one gamepad.
  struct Source {
    enum Kind { Keyboard, PadButton, PadStick } kind;
    int device;  // gamepad instance, 0 for the keyboard
    int code;    // scancode, button, or stick direction (0 left, 1 right, 2 up, 3 down)
    auto operator<=>(const Source&) const = default;
  };
  void hold(Input& in, Key k, Source source, bool held);
  void holdBoth(Input& in, std::optional<Key> game, std::optional<Key> nav, Source source, bool held);
  void stick(Input& in, std::initializer_list<Key> keys, Source source, bool past, bool within);
  void axis(Input& in, SDL_JoystickID pad, Uint8 axis, Sint16 value);
  void updatePointerButton(Input& in);

  std::array<std::set<Source>, size_t(Key::Count)> held_;  // sources holding each key
  std::set<SDL_FingerID> fingers_;
  std::optional<SDL_FingerID> primaryFinger_;
  bool mouseHeld_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  std::map<SDL_Scancode, Key> keyboard_;
  bool gamepad_ = true;
};

}  // namespace bf
