// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/InputMapper.h"

namespace bf {

namespace {

// The stick steers past half way and lets go below a third, so that a resting stick near the line does not
// flutter.
constexpr int kStickOn = 16384, kStickOff = 11000;

}  // namespace

std::optional<Key> keyForGamepadButton(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return Key::Space;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_X:
      return Key::W;
    case SDL_CONTROLLER_BUTTON_START:
    case SDL_CONTROLLER_BUTTON_BACK:
      return Key::Escape;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::A;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::D;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::W;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Space;
    default:
      return std::nullopt;
  }
}

std::optional<Key> navKeyForScancode(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    default:
      return std::nullopt;
  }
}

std::optional<Key> navKeyForGamepadButton(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return Key::Enter;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    default:
      return std::nullopt;
  }
}

InputMapper::InputMapper() {
  configure(PlayerOptions{});
}

std::vector<std::string> InputMapper::configure(const PlayerOptions& options) {
  std::vector<std::string> problems;
  keyboard_.clear();
  keyboard_[SDL_SCANCODE_F1] = Key::F1;
  keyboard_[SDL_SCANCODE_GRAVE] = Key::F1;  // the debug key: backquote where F1 is taken by the desktop
  for (int a = 0; a < int(Action::Count); ++a)
    for (const std::string& name : options.keys[size_t(a)]) {
      SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
      if (code == SDL_SCANCODE_UNKNOWN)
        problems.push_back("no key is called \"" + name + "\" (for " + actionName(Action(a)) + ")");
      else
        keyboard_.emplace(code, actionKey(Action(a)));
    }
  gamepad_ = options.gamepad;
  if (!gamepad_) closePads();
  return problems;
}

std::optional<Key> InputMapper::keyFor(SDL_Scancode code) const {
  auto it = keyboard_.find(code);
  if (it == keyboard_.end()) return std::nullopt;
  return it->second;
}

InputMapper::~InputMapper() {
  closePads();
}

void InputMapper::closePads() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
}

void InputMapper::hold(Input& in, Key k, Source source, bool held) {
  auto& sources = held_[size_t(k)];
  if (held)
    sources.insert(source);
  else
    sources.erase(source);
  in.setKey(k, !sources.empty());
}

void InputMapper::holdBoth(Input& in, std::optional<Key> game, std::optional<Key> nav, Source source, bool held) {
  if (game) hold(in, *game, source, held);
  if (nav) hold(in, *nav, source, held);
}

void InputMapper::updatePointerButton(Input& in) {
  in.setPointerButton(mouseHeld_ || primaryFinger_.has_value());
}

void InputMapper::handle(const SDL_Event& e, Input& in, const Letterbox& box) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) return;
      if (e.type == SDL_KEYDOWN) in.setPressedKeyName(SDL_GetScancodeName(e.key.keysym.scancode));
      holdBoth(in, keyFor(e.key.keysym.scancode), navKeyForScancode(e.key.keysym.scancode),
               {Source::Keyboard, 0, int(e.key.keysym.scancode)}, e.type == SDL_KEYDOWN);
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      in.setPointer(box.toReference(Vec2(float(e.motion.x), float(e.motion.y))));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      in.setPointer(box.toReference(Vec2(float(e.button.x), float(e.button.y))));
      mouseHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
      updatePointerButton(in);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      SDL_FingerID id = e.tfinger.fingerId;
      Vec2 at = box.toReference(
          Vec2(e.tfinger.x * float(box.windowWidth()), e.tfinger.y * float(box.windowHeight())));
      if (e.type == SDL_FINGERDOWN) {
        fingers_.insert(id);
        if (!primaryFinger_) {
          primaryFinger_ = id;
          in.setPointer(at);
        }
      } else if (e.type == SDL_FINGERUP) {
        fingers_.erase(id);
        if (primaryFinger_ == id) {
          in.setPointer(at);
          primaryFinger_.reset();
        }
      } else if (primaryFinger_ == id) {
        in.setPointer(at);
      }
      in.setTouches(int(fingers_.size()));
      updatePointerButton(in);
      return;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (!gamepad_) return;
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        for (size_t k = 0; k < held_.size(); ++k) {
          std::erase_if(held_[k],
                        [&](const Source& s) { return s.kind != Source::Keyboard && s.device == it->first; });
          in.setKey(Key(k), !held_[k].empty());
        }
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        in.unplugGamepad();
      }
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (!gamepad_) return;
      holdBoth(in, keyForGamepadButton(SDL_GameControllerButton(e.cbutton.button)),
               navKeyForGamepadButton(SDL_GameControllerButton(e.cbutton.button)),
               {Source::PadButton, int(e.cbutton.which), int(e.cbutton.button)}, e.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    case SDL_CONTROLLERAXISMOTION:
      if (!gamepad_) return;
      axis(in, e.caxis.which, e.caxis.axis, e.caxis.value);
      return;
    default:
      return;
  }
}

void InputMapper::stick(Input& in, std::initializer_list<Key> keys, Source source, bool past, bool within) {
  bool held = held_[size_t(*keys.begin())].count(source) > 0;
  for (Key k : keys) hold(in, k, source, held ? !within : past);
}

void InputMapper::axis(Input& in, SDL_JoystickID pad, Uint8 which, Sint16 value) {
  if (which == SDL_CONTROLLER_AXIS_LEFTX) {
    stick(in, {Key::A, Key::Left}, {Source::PadStick, int(pad), 0}, value <= -kStickOn, value >= -kStickOff);
    stick(in, {Key::D, Key::Right}, {Source::PadStick, int(pad), 1}, value >= kStickOn, value <= kStickOff);
  } else if (which == SDL_CONTROLLER_AXIS_LEFTY) {
    stick(in, {Key::Up}, {Source::PadStick, int(pad), 2}, value <= -kStickOn, value >= -kStickOff);
    stick(in, {Key::Down}, {Source::PadStick, int(pad), 3}, value >= kStickOn, value <= kStickOff);
  }
}

void InputMapper::releaseAll(Input& in) {
  for (size_t k = 0; k < held_.size(); ++k) {
    held_[k].clear();
    in.setKey(Key(k), false);
  }
  fingers_.clear();
  primaryFinger_.reset();
  mouseHeld_ = false;
  in.setTouches(0);
  updatePointerButton(in);
}

}  // namespace bf
