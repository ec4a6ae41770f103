// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/OptionsMenu.h"

#include <fmt/core.h>

#include <cctype>

#include "platform/core/Engine.h"
#include "platform/core/Translation.h"
#include "platform/ui/Text.h"

namespace bf {

namespace {

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string onOff(bool on) { return on ? tr("ON") : tr("OFF"); }

// An action as the panel names it, in capitals.
std::string actionLabel(Action a) {
  switch (a) {
    case Action::Launch: return tr("LAUNCH");
    case Action::Left: return tr("LEFT");
    case Action::Right: return tr("RIGHT");
    case Action::Glitch: return tr("GLITCH");
    default: return tr("PAUSE");
  }
}

}  // namespace

void OptionsMenu::onEnabled() {
  waitingFor_ = -1;
  Refresh();
}

void OptionsMenu::Refresh() {
  const PlayerOptions& o = engine().app().options();
  if (fullscreenLabel) fullscreenLabel->SetText(std::string_view(trFormat("FULL SCREEN: {}", onOff(o.fullscreen))));
  if (flashLabel) flashLabel->SetText(std::string_view(trFormat("REDUCED FLASHING: {}", onOff(o.reducedFlashing))));
  if (gamepadLabel) gamepadLabel->SetText(std::string_view(trFormat("GAMEPAD: {}", onOff(o.gamepad))));
  for (size_t i = 0; i < keyLabels.size() && i < size_t(Action::Count); ++i)
    if (keyLabels[i]) {
      const auto& keys = o.keys[i];
      std::string key = int(i) == waitingFor_ ? "..." : keys.empty() ? "-" : upper(keys.front());
      keyLabels[i]->SetText(std::string_view(trFormat("{}: {}", actionLabel(Action(i)), key)));
    }
}

void OptionsMenu::change(const PlayerOptions& o, const std::string& said) {
  if (Status st = engine().app().setOptions(o); !st) {
    engine().log().warning("[options] " + st.error());
    say(trFormat("> could not save the options: {}", st.error()));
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
  change(o, o.fullscreen ? tr("> full screen") : tr("> in a window"));
}

void OptionsMenu::ToggleReducedFlashing() {
  PlayerOptions o = engine().app().options();
  o.reducedFlashing = !o.reducedFlashing;
  change(o, o.reducedFlashing ? tr("> the glitch is toned down") : tr("> the glitch flickers again"));
}

void OptionsMenu::ToggleGamepad() {
  PlayerOptions o = engine().app().options();
  o.gamepad = !o.gamepad;
  change(o, o.gamepad ? tr("> gamepads on") : tr("> gamepads off"));
}

void OptionsMenu::Rebind(int action) {
  if (action < 0 || action >= int(Action::Count)) {
    engine().log().error(fmt::format("[options] no action {} to bind a key to", action));
    return;
  }
  waitingFor_ = action;
  askedAt_ = engine().time().frameCount();
  say(trFormat("> press a key for {} (escape: keep it)", actionLabel(Action(action))));
  Refresh();
}

void OptionsMenu::onFrame() {
  if (waitingFor_ < 0 || engine().time().frameCount() == askedAt_) return;
  const std::string& key = engine().input().pressedKeyName();
  if (key.empty()) return;
  Action action = Action(waitingFor_);
  waitingFor_ = -1;
  if (key == "Escape") {
    say(tr("> unchanged"));
    Refresh();
    return;
  }
  PlayerOptions o = engine().app().options();
  if (Status st = rebind(o, action, key); !st) {
    say(trFormat("> {}: choose another", st.error()));
    Refresh();
    return;
  }
  change(o, trFormat("> {} is now {}", actionLabel(action), upper(key)));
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
