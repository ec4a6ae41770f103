// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// On "DeathCanvas": the end-of-run menu. It shows the run's points and their double, and its buttons retry
// (the play scene, build index 2, afresh), retry this course (against this run as a ghost, GhostChoice.h), go
// to the main menu (build index 1), quit, or watch a rewarded video that banks the run's points a second
// time. The glitch operations switch the bool parameters of the panels' animation controllers:
// "DeathCanvas_Glitching" on the canvas's own, "AdPanel_Glitching" on the active object "AdPanel",
// "Thanks_Glitching" on the active object "AdThankPanel". Only first activation calls one in code; the rest
// are bound to the panels' buttons and animation events.
//
// When the run's points keeper arrives (the run has ended), `Numbers` shows the run's own figures beside the
// points: distance, time, breakables, checkpoints and the best score.
//
// The second payout does not depend on the ad: it is banked and saved when the button is pressed, whether an
// ad is ready, shown, skipped or failed, and only once per run, since the press empties the run's points.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Animator;
class PointsSystem;
class ProgressionSave;
class RunNumbers;
class Text;

class DeathMenu : public Component {
 public:
  Ref<Animator> MainDeathanim;
  Ref<Animator> AdPanelAnim;
  Ref<Animator> ThanksPanel;
  Ref<Text> PointsEarnedText;       // the run's points
  Ref<Text> TotalPointsEarnedText;  // twice the run's points
  Ref<Object> Panel;                // the end-of-run menu
  Ref<Object> DFPanel;              // the death panel, with its own animator
  Ref<Object> WatchAgainButton;     // put away where the run's end cannot be watched again (DeathReplay)
  Ref<RunNumbers> Numbers;          // the run's figures

  // Takes the run's points keeper and the progression store, and fills the points texts so that the menu
  // opens showing them.
  void SetDeathMenu(PointsSystem& p, ProgressionSave& s);

  void StartMainGlitches();
  void OffStartGlitches();
  void StartAdGlitches();
  void OffSADGlitches();
  void StartThanksGlitches();
  void OffThanksGlitches();

  void Retry();
  // Plays this run's course again (its seed, its day) with this run as the ghost to race.
  void RetryCourse();
  void LoadMainMenu();
  void WatchAd();
  // The scene's DeathReplay watches the run's last seconds again.
  void WatchAgain();
  void Quitgame();
  void UpdateUI();

  void onFirstActivation() override;
  static void describe(Describe<DeathMenu>& d);

  static constexpr int kMainMenuScene = 1, kPlayScene = 2;  // build indices

 private:
  // The run's points keeper while its player exists, else nullptr.
  PointsSystem* runPoints() const;
  // The animator of the active object `name`, or empty with a warning line.
  Ref<Animator> panelAnimator(const char* name) const;

  PointsSystem* points = nullptr;
  Ref<Component> pointsOwner;  // the Player that owns `points`
  Ref<ProgressionSave> save;
};

}  // namespace bf
