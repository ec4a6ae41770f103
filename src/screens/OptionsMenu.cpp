// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/OptionsMenu.h"

#include <fmt/core.h>

#include <cctype>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace bf {

namespace {

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

const char* onOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

void OptionsMenu::onEnabled() {
  waitingFor_ = -1;
  Refresh();
}

void OptionsMenu::Refresh() {
  const PlayerOptions& o = engine().app().options();
  if (fullscreenLabel) fullscreenLabel->SetText(std::string_view(fmt::format("FULL SCREEN: {}", onOff(o.fullscreen))));
  if (flashLabel) flashLabel->SetText(std::string_view(fmt::format("REDUCED FLASHING: {}", onOff(o.reducedFlashing))));
  if (gamepadLabel) gamepadLabel->SetText(std::string_view(fmt::format("GAMEPAD: {}", onOff(o.gamepad))));
  for (size_t i = 0; i < keyLabels.size() && i < size_t(Action::Count); ++i)
    if (keyLabels[i]) {
      const auto& keys = o.keys[i];
      std::string key = int(i) == waitingFor_ ? "..." : keys.empty() ? "-" : upper(keys.front());
      keyLabels[i]->SetText(std::string_view(fmt::format("{}: {}", upper(actionName(Action(i))), key)));
    }
}

void OptionsMenu::change(const PlayerOptions& o, const std::string& said) {
  if (Status st = engine().app().setOptions(o); !st) {
    engine().log().warning("[options] " + st.error());
    say("> could not save the options: " + st.error());
  } else {
    say(said);
  }
  Refresh();
}

void OptionsMenu::say(const std::string& text) {
  if (message) message->SetText(std::string_view(text));
}

void OptionsMenu::ToggleFullscreen() {
  PlayerOptions o = engine().app().options();
  o.fullscreen = !o.fullscreen;
  change(o, o.fullscreen ? "> full screen" : "> in a window");
}

void OptionsMenu::ToggleReducedFlashing() {
  PlayerOptions o = engine().app().options();
  o.reducedFlashing = !o.reducedFlashing;
  change(o, o.reducedFlashing ? "> the glitch is toned down" : "> the glitch flickers again");
}

void OptionsMenu::ToggleGamepad() {
  PlayerOptions o = engine().app().options();
  o.gamepad = !o.gamepad;
  change(o, o.gamepad ? "> gamepads on" : "> gamepads off");
}

void OptionsMenu::Rebind(int action) {
  if (action < 0 || action >= int(Action::Count)) {
    engine().log().error(fmt::format("[options] no action {} to bind a key to", action));
    return;
  }
  waitingFor_ = action;
  askedAt_ = engine().time().frameCount();
  say(fmt::format("> press a key for {} (escape: keep it)", upper(actionName(Action(action)))));
  Refresh();
}

void OptionsMenu::onFrame() {
  if (waitingFor_ < 0 || engine().time().frameCount() == askedAt_) return;
  const std::string& key = engine().input().pressedKeyName();
  if (key.empty()) return;
  Action action = Action(waitingFor_);
  waitingFor_ = -1;
  if (key == "Escape") {
    say("> unchanged");
    Refresh();
    return;
  }
  PlayerOptions o = engine().app().options();
  if (Status st = rebind(o, action, key); !st) {
    say("> " + st.error() + ": choose another");
    Refresh();
    return;
  }
  change(o, fmt::format("> {} is now {}", upper(actionName(action)), upper(key)));
}

void OptionsMenu::describe(Describe<OptionsMenu>& d) {
  d.field("fullscreenLabel", &OptionsMenu::fullscreenLabel)
      .field("flashLabel", &OptionsMenu::flashLabel)
      .field("gamepadLabel", &OptionsMenu::gamepadLabel)
      .field("keyLabels", &OptionsMenu::keyLabels)
      .field("message", &OptionsMenu::message);
  d.op("ToggleFullscreen", &OptionsMenu::ToggleFullscreen)
      .op("ToggleReducedFlashing", &OptionsMenu::ToggleReducedFlashing)
      .op("ToggleGamepad", &OptionsMenu::ToggleGamepad)
      .op("Rebind", &OptionsMenu::Rebind)
      .op("Refresh", &OptionsMenu::Refresh);
}

BF_COMPONENT(OptionsMenu)

}  // namespace bf
