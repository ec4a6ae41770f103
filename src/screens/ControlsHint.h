// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells a player waiting at the top of the shaft how to play, above the player and never over the shaft below
// it. Whenever the player waits in Idle, a discreet line (`Prompt`) says how to launch; on a fresh install's
// first run the fuller hint (`Hint`) lists launch, steer, glitch and pause from the first moment of waiting,
// until the player's first input or `HintSeconds`, then fades out for good. Both name the keys as they are
// bound now (the player's options, else the actions' defaults), or the touch gestures while the on-screen
// buttons show. The hint is its own object so that a layout with room beside the playfield can move it there.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Player;
class Text;
class TouchControls;

class ControlsHint : public Component {
 public:
  Ref<Object> Hint;  // the fuller hint, shown on the first run only
  Ref<Text> Prompt;  // the launch line, shown in Idle on every run
  // In the hint's rows: the keys of each action, or its gesture.
  Ref<Text> LaunchKeys, SteerKeys, GlitchKeys, PauseKeys;
  float HintSeconds = 8.0f;  // real time the hint stays while nothing is pressed
  float FadeSeconds = 0.6f;
  bool FirstRun = false;     // read only: whether this run is a fresh install's first (isFirstRun)
  bool HintShown = false;    // read only: the hint is on screen, fading included
  bool PromptShown = false;  // read only

  // A fresh install's first run: no progression file yet (every death writes one) and no run in the lifetime
  // statistics (a run left before its first death counts there though it saved nothing). A replay being
  // watched is nobody's first run.
  static bool isFirstRun(Engine& engine);

  void onFirstActivation() override;
  void onFrame() override;
  static void describe(Describe<ControlsHint>& d);

 private:
  enum class Phase { Waiting, Showing, Fading, Done };
  void showHint(bool on);
  void setHintAlpha(float alpha);
  void refreshTexts(bool touch);

  Ref<Player> player_;
  Ref<TouchControls> touch_;
  Phase phase_ = Phase::Waiting;
  float clock_ = 0;                   // seconds shown, or left to fade
  uint64_t textsFor_ = ~uint64_t(0);  // the bindings' revision and touch buttons the texts were made for
  float pulse_ = 0;                   // the prompt's breathing, in seconds
  std::vector<std::pair<Ref<Component>, Color>> tints_;  // the hint's widgets and their colours at full
};

}  // namespace bf
