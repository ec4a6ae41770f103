// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options panel's own settings, kept in the player's options file: full screen, reduced flashing,
// gamepads, the ghost raced and how visible it is, and the keys of the five actions. A key button asks for a
// key; the next key pressed (in a later frame) is bound, Escape gives up, and a key another action has is
// refused with a message saying which.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/PlayerOptions.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Text;

class OptionsMenu : public Component {
 public:
  Ref<Text> fullscreenLabel;
  Ref<Text> flashLabel;
  Ref<Text> gamepadLabel;
  Ref<Text> ghostLabel;
  Ref<Text> ghostVisibilityLabel;
  std::vector<Ref<Text>> keyLabels;  // one each for launch, left, right, glitch and pause
  Ref<Text> message;

  // Each writes the options file at once.
  void ToggleFullscreen();
  void ToggleReducedFlashing();
  void ToggleGamepad();
  void ToggleGhost();
  // Low, medium, high, then low again.
  void NextGhostVisibility();
  // Waits for a key for action 0 launch, 1 left, 2 right, 3 glitch or 4 pause.
  void Rebind(int action);
  // Shows the options as they are.
  void Refresh();

  void onEnabled() override;
  void onFrame() override;

  static void describe(Describe<OptionsMenu>& d);

 private:
  void change(const PlayerOptions& o, const std::string& said);
  void say(const std::string& text);
  int waitingFor_ = -1;   // the action waiting for a key, or -1
  uint64_t askedAt_ = 0;  // the frame it was asked in: that frame's key (the press on the button) is not it
};

}  // namespace bf
