// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/InputMapper.h"

namespace bf {

namespace {

// The stick steers past half way and lets go below a third, so that a resting stick near the line does not
// flutter.
constexpr int kStickOn = 16384, kStickOff = 11000;

}  // namespace

SDL_Scancode scancodeNamed(const std::string& name) {
  if (name == "Enter") return SDL_SCANCODE_RETURN;
  return SDL_GetScancodeFromName(name.c_str());
}

std::vector<std::string> InputMapper::configure(const PlayerOptions& options, const ActionMap& actions) {
  std::vector<std::string> problems;
  keyboard_.clear();
  buttons_.clear();
  sticks_.clear();
  for (ActionId a = 0; a < ActionId(actions.actions().size()); ++a) {
    const ActionDef& def = actions.actions()[size_t(a)];
    const uint16_t bit = uint16_t(1u << a);
    const std::vector<std::string>& rebound = options.keysOf(def.name);
    for (const std::string& name : rebound.empty() ? def.keys : rebound) {
      SDL_Scancode code = scancodeNamed(name);
      if (code == SDL_SCANCODE_UNKNOWN)
        problems.push_back("no key is called \"" + name + "\" (for " + def.name + ")");
      else
        keyboard_[code] |= bit;
    }
    for (const std::string& name : def.buttons) {
      const char last = name.back();
      if (last == '+' || last == '-') {
        SDL_GameControllerAxis axis =
            SDL_GameControllerGetAxisFromString(name.substr(0, name.size() - 1).c_str());
        if (axis != SDL_CONTROLLER_AXIS_INVALID) {
          sticks_[int(axis) * 2 + (last == '+')] |= bit;
          continue;
        }
      } else if (SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
                 b != SDL_CONTROLLER_BUTTON_INVALID) {
        buttons_[int(b)] |= bit;
        continue;
      }
      problems.push_back("no gamepad button or stick direction is called \"" + name + "\" (for " + def.name +
                         ")");
    }
  }
  gamepad_ = options.gamepad;
  if (!gamepad_) closePads();
  return problems;
}

uint16_t InputMapper::actionsFor(SDL_Scancode code) const {
  auto it = keyboard_.find(code);
  return it == keyboard_.end() ? 0 : it->second;
}

InputMapper::~InputMapper() {
  closePads();
}

// Emptying the map makes a second call, such as the destructor's after an earlier explicit one, do
// nothing.
void InputMapper::closePads() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
}

void InputMapper::hold(Input& in, uint16_t actions, Source source, bool held) {
  for (ActionId a = 0; a < kMaxActions; ++a) {
    if (!(actions >> a & 1)) continue;
    auto& sources = held_[size_t(a)];
    if (held)
      sources.insert(source);
    else
      sources.erase(source);
    in.setAction(a, !sources.empty());
  }
}

// Recomputed from both devices, so lifting a finger does not release a button the mouse still
// holds.
void InputMapper::updatePointerButton(Input& in) {
  in.setPointerButton(mouseHeld_ || primaryFinger_.has_value());
}

void InputMapper::handle(const SDL_Event& e, Input& in, const Letterbox& box) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) return;
      if (e.type == SDL_KEYDOWN) in.setPressedKeyName(SDL_GetScancodeName(e.key.keysym.scancode));
      hold(in, actionsFor(e.key.keysym.scancode), {Source::Keyboard, 0, int(e.key.keysym.scancode)},
           e.type == SDL_KEYDOWN);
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
          in.setAction(ActionId(k), !held_[k].empty());
        }
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        in.unplugGamepad();
      }
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (!gamepad_) return;
      if (auto it = buttons_.find(int(e.cbutton.button)); it != buttons_.end())
        hold(in, it->second, {Source::PadButton, int(e.cbutton.which), int(e.cbutton.button)},
             e.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    case SDL_CONTROLLERAXISMOTION:
      if (!gamepad_) return;
      axis(in, e.caxis.which, e.caxis.axis, e.caxis.value);
      return;
    default:
      return;
  }
}

void InputMapper::axis(Input& in, SDL_JoystickID pad, Uint8 which, Sint16 value) {
  for (int positive = 0; positive < 2; ++positive) {
    const int code = int(which) * 2 + positive;
    auto it = sticks_.find(code);
    if (it == sticks_.end()) continue;
    const Source source{Source::PadStick, int(pad), code};
    const int along = positive ? value : -value;
    bool held = false;
    for (ActionId a = 0; a < kMaxActions && !held; ++a)
      held = (it->second >> a & 1) && held_[size_t(a)].count(source) > 0;
    hold(in, it->second, source, held ? along > kStickOff : along >= kStickOn);
  }
}

void InputMapper::releaseAll(Input& in) {
  for (size_t k = 0; k < held_.size(); ++k) {
    held_[k].clear();
    in.setAction(ActionId(k), false);
  }
  fingers_.clear();
  primaryFinger_.reset();
  mouseHeld_ = false;
  in.setTouches(0);
  updatePointerButton(in);
}

}  // namespace bf
