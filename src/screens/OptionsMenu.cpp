// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/OptionsMenu.h"

#include <fmt/core.h>

#include <cctype>

#include "platform/core/Engine.h"
#include "platform/core/Translation.h"
#include "platform/ui/Text.h"
#include "player/GameActions.h"
#include "screens/KeyLabel.h"

namespace bf {

namespace {

std::string upper(std::string s) {
  // The cast is needed because toupper is undefined for negative values, which a plain char can
  // hold.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string onOff(bool on) {
  return on ? tr("ON") : tr("OFF");
}

// An action as the panel names it, in capitals: the game's own in the player's language, any other (an
// actions file of another game) by its name.
std::string actionLabel(const std::string& action) {
  if (action == actions::Launch) return tr("LAUNCH");
  if (action == actions::Left) return tr("LEFT");
  if (action == actions::Right) return tr("RIGHT");
  if (action == actions::Glitch) return tr("GLITCH");
  if (action == actions::Pause) return tr("PAUSE");
  return upper(action);
}

std::string visibilityName(GhostVisibility v) {
  return v == GhostVisibility::Low ? tr("LOW") : v == GhostVisibility::Medium ? tr("MEDIUM") : tr("HIGH");
}

}  // namespace

void OptionsMenu::onEnabled() {
  // Drops a rebind left pending when the menu was last closed; done before Refresh so that no
  // label still shows "...".
  waitingFor_ = -1;
  Refresh();
}

void OptionsMenu::Refresh() {
  const PlayerOptions& o = engine().app().options();
  if (fullscreenLabel)
    fullscreenLabel->SetText(std::string_view(trFormat("FULL SCREEN: {}", onOff(o.fullscreen))));
  if (flashLabel)
    flashLabel->SetText(std::string_view(trFormat("REDUCED FLASHING: {}", onOff(o.reducedFlashing))));
  if (gamepadLabel) gamepadLabel->SetText(std::string_view(trFormat("GAMEPAD: {}", onOff(o.gamepad))));
  if (ghostLabel) ghostLabel->SetText(std::string_view(trFormat("GHOST: {}", onOff(o.ghost))));
  if (ghostVisibilityLabel)
    ghostVisibilityLabel->SetText(
        std::string_view(trFormat("VISIBLE: {}", visibilityName(o.ghostVisibility))));
  for (size_t i = 0; i < keyLabels.size() && i < o.keys.size(); ++i)
    if (keyLabels[i]) {
      const auto& [action, keys] = o.keys[i];
      std::string key = int(i) == waitingFor_ ? "..." : keys.empty() ? "-" : keyLabel(keys.front());
      keyLabels[i]->SetText(std::string_view(trFormat("{}: {}", actionLabel(action), key)));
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

void OptionsMenu::ToggleGhost() {
  PlayerOptions o = engine().app().options();
  o.ghost = !o.ghost;
  change(o, o.ghost ? tr("> ghosts on") : tr("> ghosts off"));
}

void OptionsMenu::NextGhostVisibility() {
  PlayerOptions o = engine().app().options();
  o.ghostVisibility = GhostVisibility((int(o.ghostVisibility) + 1) % 3);
  change(o, trFormat("> the ghost is drawn {}", visibilityName(o.ghostVisibility)));
}

void OptionsMenu::Rebind(int action) {
  const auto& keys = engine().app().options().keys;
  if (action < 0 || action >= int(keys.size())) {
    engine().log().error(fmt::format("[options] no action {} to bind a key to", action));
    return;
  }
  waitingFor_ = action;
  askedAt_ = engine().time().frameCount();
  say(trFormat("> press a key for {} (escape: keep it)", actionLabel(keys[size_t(action)].first)));
  Refresh();
}

void OptionsMenu::onFrame() {
  if (waitingFor_ < 0 || engine().time().frameCount() == askedAt_) return;
  const std::string& key = engine().input().pressedKeyName();
  if (key.empty()) return;
  PlayerOptions o = engine().app().options();
  if (size_t(waitingFor_) >= o.keys.size()) return;
  const std::string action = o.keys[size_t(waitingFor_)].first;
  waitingFor_ = -1;
  if (key == "Escape") {
    say(tr("> unchanged"));
    Refresh();
    return;
  }
  if (Status st = rebind(o, action, key); !st) {
    say(trFormat("> {}: choose another", st.error()));
    Refresh();
    return;
  }
  change(o, trFormat("> {} is now {}", actionLabel(action), keyLabel(key)));
}

void OptionsMenu::describe(Describe<OptionsMenu>& d) {
  d.field("fullscreenLabel", &OptionsMenu::fullscreenLabel)
      .field("flashLabel", &OptionsMenu::flashLabel)
      .field("gamepadLabel", &OptionsMenu::gamepadLabel)
      .field("ghostLabel", &OptionsMenu::ghostLabel)
      .field("ghostVisibilityLabel", &OptionsMenu::ghostVisibilityLabel)
      .field("keyLabels", &OptionsMenu::keyLabels)
      .field("message", &OptionsMenu::message);
  d.op("ToggleFullscreen", &OptionsMenu::ToggleFullscreen)
      .op("ToggleReducedFlashing", &OptionsMenu::ToggleReducedFlashing)
      .op("ToggleGamepad", &OptionsMenu::ToggleGamepad)
      .op("ToggleGhost", &OptionsMenu::ToggleGhost)
      .op("NextGhostVisibility", &OptionsMenu::NextGhostVisibility)
      .op("Rebind", &OptionsMenu::Rebind)
      .op("Refresh", &OptionsMenu::Refresh);
}

BF_COMPONENT(OptionsMenu)

}  // namespace bf
