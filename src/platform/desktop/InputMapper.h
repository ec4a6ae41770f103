// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SDL events into the engine's input model. Keys by their position on the keyboard (so W, A and D sit where
// they do on a QWERTY board whatever the layout), gamepad buttons and stick directions, each bound to the
// actions of the engine's action map: by its defaults, and for the rebindable actions by the player's
// options. An action counts as held while any of its sources holds it. Mouse and fingers drive the pointer on
// the reference screen; events SDL makes up from the other kind (touch from mouse, mouse from touch) are
// dropped so that one press is one press.
#include <SDL.h>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/PlayerOptions.h"
#include "platform/desktop/Letterbox.h"

namespace bf {

// The keyboard key of a name as the options and the action map write it (SDL's names, and "Enter" for
// Return); SDL_SCANCODE_UNKNOWN for none.
SDL_Scancode scancodeNamed(const std::string& name);

class InputMapper {
 public:
  InputMapper() = default;
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  // Applies one event. `box` maps window points (window coordinates, not drawable pixels) to the reference
  // screen.
  void handle(const SDL_Event& e, Input& in, const Letterbox& box);
  // Binds the keys, buttons and stick directions of `actions` (the rebindable actions' keys as `options` say)
  // in place of the ones bound so far and turns gamepads on or off. Gives a line for each name the keyboard
  // or a gamepad does not have (that name is skipped).
  std::vector<std::string> configure(const PlayerOptions& options, const ActionMap& actions);
  // The actions a keyboard key is bound to, as bits.
  uint16_t actionsFor(SDL_Scancode code) const;

  // Lets go of every action, finger and button (the window lost focus: nothing may stay stuck down).
  void releaseAll(Input& in);
  // Closes the gamepads opened so far; called before SDL's gamepad support shuts down, which frees them.
  void closePads();

 private:
  // What holds an action down: a keyboard key, or a button or stick direction of one gamepad.
  struct Source {
    enum Kind { Keyboard, PadButton, PadStick } kind;
    int device;  // gamepad instance, 0 for the keyboard
    int code;    // scancode, button, or stick direction (axis × 2, + 1 for the positive side)
    auto operator<=>(const Source&) const = default;
  };
  void hold(Input& in, uint16_t actions, Source source, bool held);
  void axis(Input& in, SDL_JoystickID pad, Uint8 axis, Sint16 value);
  void updatePointerButton(Input& in);

  std::array<std::set<Source>, kMaxActions> held_;  // sources holding each action
  std::set<SDL_FingerID> fingers_;
  std::optional<SDL_FingerID> primaryFinger_;
  bool mouseHeld_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  std::map<SDL_Scancode, uint16_t> keyboard_;
  std::map<int, uint16_t> buttons_;  // by SDL_GameControllerButton
  std::map<int, uint16_t> sticks_;   // by stick direction, as Source::code
  bool gamepad_ = true;
};

}  // namespace bf
