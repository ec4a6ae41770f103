// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The in-run heads-up display: banked points, the score multiplier, the glitch button, rows of images
// counting the bounces, breaks and lives left, the glitch prompt of a stunned player, and the five touch
// buttons that the player's states show and hide. Passive: whoever changes a shown value calls the matching
// operation at once.
//
// A row shows exactly its first n images whatever it showed before; a count above the row's length shows the
// whole row, 0 or less none. Each count also goes to the row's meter (BudgetMeter: the pulse of a spent one,
// the warning of the last) and to the side panels of a wide window (HUDPanels), when the scene has them.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Animator;
class BudgetMeter;
class Button;
class HUDPanels;
class Player;
class Text;

class HUD : public Component {
 public:
  Ref<Text> Score;
  Ref<Text> ScoreMultiplier;
  Ref<Animator> MultiplierAnim;  // the score-multiplier power-up triggers "MultiplierTrigger" on it
  Ref<Object> GlitchAnimObj;     // the glitch prompt
  Ref<Button> launchButton;
  Ref<Button> leftButton;
  Ref<Button> rightButton;
  Ref<Button> glitchButton;
  Ref<Button> pauseButton;
  std::vector<Ref<Object>> BounceImages;
  std::vector<Ref<Object>> BreakImages;
  std::vector<Ref<Object>> Lives;
  std::vector<Ref<Object>> GlitchImages;  // one image per glitch left
  Ref<BudgetMeter> BounceMeter, BreakMeter, LifeMeter, GlitchMeter;
  Ref<HUDPanels> Panels;

  // Every value at the start of a run, from the player's progression store and attributes; hides the prompt.
  void StartAll();
  // Every value but the score after a respawn; the prompt is left as it is.
  void DeathReset();
  void SetScore(int ScoreValue);
  // Shows ScoreMult + 1 ("1.05" for 0.05).
  void SetScoreMult(float ScoreMult);
  // The glitch button's object is active exactly while RemainingGlitches >= 1.
  void SetGlitch(int RemainingGlitches);
  void SetBounceCount(int Bounces);
  void SetBreakCount(int Breaks);
  void SetLifeCount(int LifeCount);
  void GlitchAnim(bool setActive);

  void onCreate() override;
  static void describe(Describe<HUD>& d);

 private:
  void showRow(std::vector<Ref<Object>>& row, int n, Ref<BudgetMeter>& meter);
  Ref<Player> player;
};

}  // namespace bf
