// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/DeathMenu.h"

#include "attributes/PointsSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Translation.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "progression/ProgressionSave.h"
#include "run/DeathReplay.h"
#include "run/GhostChoice.h"
#include "run/RunFigures.h"
#include "run/RunRecorder.h"
#include "screens/RunNumbers.h"
#include "services/AdManager.h"

namespace bf {

void DeathMenu::onFirstActivation() {
  if (Panel) Panel->setActive(false);
  // Without a DeathReplay in the scene WatchAgain would do nothing, so its button is not offered.
  if (WatchAgainButton && !engine().findFirst<DeathReplay>()) WatchAgainButton->setActive(false);
  MainDeathanim = object().getComponent<Animator>();
  StartMainGlitches();
}

void DeathMenu::SetDeathMenu(PointsSystem& p, ProgressionSave& s) {
  points = &p;
  pointsOwner = p.owner();
  save = s;
  UpdateUI();
  if (const auto* player = dynamic_cast<const Player*>(pointsOwner.get()); player && Numbers)
    Numbers->Show(RunFigures::atEndOf(*player));
}

// The plain pointer cannot tell when its target is destroyed, so the reference to the owner is
// tested in its place. Callers fetch it anew for each use and must not keep it.
PointsSystem* DeathMenu::runPoints() const {
  return pointsOwner ? points : nullptr;
}

// A missing object and an object without an animator end in the same warning and an empty result,
// so callers test the result before using it.
Ref<Animator> DeathMenu::panelAnimator(const char* name) const {
  Object* panel = engine().findByName(name);
  Animator* anim = panel ? panel->getComponent<Animator>() : nullptr;
  if (!anim)
    engine().log().warning(std::string("[screens] no animator on an active object \"") + name + "\"");
  return anim;
}

void DeathMenu::StartMainGlitches() {
  MainDeathanim = object().getComponent<Animator>();
  if (MainDeathanim) MainDeathanim->SetBoolParameter("DeathCanvas_Glitching", true);
}

void DeathMenu::OffStartGlitches() {
  if (!MainDeathanim) return;
  MainDeathanim = MainDeathanim->object().getComponent<Animator>();
  MainDeathanim->SetBoolParameter("DeathCanvas_Glitching", false);
}

void DeathMenu::StartAdGlitches() {
  AdPanelAnim = panelAnimator("AdPanel");
  if (AdPanelAnim) AdPanelAnim->SetBoolParameter("AdPanel_Glitching", true);
}

void DeathMenu::OffSADGlitches() {
  AdPanelAnim = panelAnimator("AdPanel");
  if (AdPanelAnim) AdPanelAnim->SetBoolParameter("AdPanel_Glitching", false);
}

void DeathMenu::StartThanksGlitches() {
  ThanksPanel = panelAnimator("AdThankPanel");
  if (ThanksPanel) ThanksPanel->SetBoolParameter("Thanks_Glitching", true);
}

void DeathMenu::OffThanksGlitches() {
  ThanksPanel = panelAnimator("AdThankPanel");
  if (ThanksPanel) ThanksPanel->SetBoolParameter("Thanks_Glitching", false);
}

void DeathMenu::Retry() {
  engine().loadScene(kPlayScene);
}

void DeathMenu::LoadMainMenu() {
  engine().loadScene(kMainMenuScene);
}

void DeathMenu::Quitgame() {
  engine().app().quit();
}

// A run of 150 points shows 150 and 300. Without a run the texts keep what they had.
void DeathMenu::UpdateUI() {
  PointsSystem* p = runPoints();
  if (!p) return;
  if (PointsEarnedText) PointsEarnedText->SetInt(p->PointsEarnedThisRun);
  if (TotalPointsEarnedText) TotalPointsEarnedText->SetInt(2 * p->PointsEarnedThisRun);
}

void DeathMenu::WatchAd() {
  PointsSystem* p = runPoints();
  if (!p || !save) {
    engine().log().warning(
        "[screens] the end-of-run menu has no run to pay out: it opens with the last death");
    return;
  }
  p->Add(p->PointsEarnedThisRun);
  if (AdManager* ads = AdManager::instance(engine()).get()) ads->ShowRewardedVideoAd();
  UpdateUI();
  p->PointsEarnedThisRun = 0;
  save->SaveGame();
}

void DeathMenu::WatchAgain() {
  if (DeathReplay* replay = engine().findFirst<DeathReplay>()) replay->Watch();
}

void DeathMenu::RetryCourse() {
  RunRecorder* recorder = engine().findFirst<RunRecorder>(true);
  const InputRecording* run = recorder ? recorder->finishedRun() : nullptr;
  if (!run) {
    engine().log().warning("[ghost] this run was not recorded: its course cannot be retried");
    return;
  }
  if (Status s = engine().system<GhostChoice>().retryCourse({tr("YOU"), "your last run", *run}); !s)
    engine().log().warning("[ghost] the course cannot be retried: " + s.error());
}

void DeathMenu::describe(Describe<DeathMenu>& d) {
  d.field("MainDeathanim", &DeathMenu::MainDeathanim)
      .field("AdPanelAnim", &DeathMenu::AdPanelAnim)
      .field("ThanksPanel", &DeathMenu::ThanksPanel)
      .field("PointsEarnedText", &DeathMenu::PointsEarnedText)
      .field("TotalPointsEarnedText", &DeathMenu::TotalPointsEarnedText)
      .field("Panel", &DeathMenu::Panel)
      .field("DFPanel", &DeathMenu::DFPanel)
      .field("WatchAgainButton", &DeathMenu::WatchAgainButton)
      .field("Numbers", &DeathMenu::Numbers);
  d.op("StartMainGlitches", &DeathMenu::StartMainGlitches)
      .op("OffStartGlitches", &DeathMenu::OffStartGlitches)
      .op("StartAdGlitches", &DeathMenu::StartAdGlitches)
      .op("OffSADGlitches", &DeathMenu::OffSADGlitches)
      .op("StartThanksGlitches", &DeathMenu::StartThanksGlitches)
      .op("OffThanksGlitches", &DeathMenu::OffThanksGlitches)
      .op("Retry", &DeathMenu::Retry)
      .op("RetryCourse", &DeathMenu::RetryCourse)
      .op("LoadMainMenu", &DeathMenu::LoadMainMenu)
      .op("WatchAd", &DeathMenu::WatchAd)
      .op("WatchAgain", &DeathMenu::WatchAgain)
      .op("Quitgame", &DeathMenu::Quitgame)
      .op("UpdateUI", &DeathMenu::UpdateUI);
}

BF_COMPONENT(DeathMenu)

}  // namespace bf
