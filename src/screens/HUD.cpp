// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/HUD.h"

#include "attributes/PlayerStats.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "progression/ProgressionSave.h"
#include "screens/BudgetMeter.h"
#include "screens/HUDPanels.h"

namespace bf {

void HUD::onCreate() {
  player = engine().findFirst<Player>(true);
}

void HUD::StartAll() {
  if (player && player->save) SetScore(player->save->UpgradePoints);
  DeathReset();
  GlitchAnim(false);
}

void HUD::DeathReset() {
  // Comes before the player check, so the multiplier returns to 1 even when there is no player or
  // no stats.
  SetScoreMult(0);
  if (!player || !player->stats) return;
  const PlayerStats& s = *player->stats;
  SetGlitch(s.Glitches);
  SetBounceCount(s.Bounciness);
  SetBreakCount(s.Breakability);
  SetLifeCount(s.Lives);
}

void HUD::SetScore(int ScoreValue) {
  if (Score) Score->SetInt(ScoreValue);
  if (Panels) Panels->SetScore(ScoreValue);
}

void HUD::SetScoreMult(float ScoreMult) {
  if (ScoreMultiplier) ScoreMultiplier->SetFloat(ScoreMult + 1);
  if (Panels) Panels->SetScoreMult(ScoreMult);
}

void HUD::SetGlitch(int RemainingGlitches) {
  if (glitchButton) glitchButton->object().setActive(RemainingGlitches >= 1);
  showRow(GlitchImages, RemainingGlitches, GlitchMeter);
  if (Panels) Panels->SetGlitch(RemainingGlitches);
}

void HUD::SetBounceCount(int Bounces) {
  showRow(BounceImages, Bounces, BounceMeter);
  if (Panels) Panels->SetBounceCount(Bounces);
}
void HUD::SetBreakCount(int Breaks) {
  showRow(BreakImages, Breaks, BreakMeter);
  if (Panels) Panels->SetBreakCount(Breaks);
}
void HUD::SetLifeCount(int LifeCount) {
  showRow(Lives, LifeCount, LifeMeter);
  if (Panels) Panels->SetLifeCount(LifeCount);
}

void HUD::GlitchAnim(bool setActive) {
  if (GlitchAnimObj) GlitchAnimObj->setActive(setActive);
}

void HUD::showRow(std::vector<Ref<Object>>& row, int n, Ref<BudgetMeter>& meter) {
  for (auto& image : row)
    if (image) image->setActive(false);
  for (size_t i = 0; i < row.size() && int(i) < n; ++i)
    if (row[i]) row[i]->setActive(true);
  if (meter) meter->Show(n);
}

void HUD::describe(Describe<HUD>& d) {
  d.field("player", &HUD::player)
      .field("Score", &HUD::Score)
      .field("ScoreMultiplier", &HUD::ScoreMultiplier)
      .field("MultiplierAnim", &HUD::MultiplierAnim)
      .field("GlitchAnimObj", &HUD::GlitchAnimObj)
      .field("launchButton", &HUD::launchButton)
      .field("leftButton", &HUD::leftButton)
      .field("rightButton", &HUD::rightButton)
      .field("glitchButton", &HUD::glitchButton)
      .field("pauseButton", &HUD::pauseButton)
      .field("BounceImages", &HUD::BounceImages)
      .field("BreakImages", &HUD::BreakImages)
      .field("Lives", &HUD::Lives)
      .field("GlitchImages", &HUD::GlitchImages)
      .field("BounceMeter", &HUD::BounceMeter)
      .field("BreakMeter", &HUD::BreakMeter)
      .field("LifeMeter", &HUD::LifeMeter)
      .field("GlitchMeter", &HUD::GlitchMeter)
      .field("Panels", &HUD::Panels);
  d.op("StartAll", &HUD::StartAll)
      .op("DeathReset", &HUD::DeathReset)
      .op("SetScore", &HUD::SetScore)
      .op("SetScoreMult", &HUD::SetScoreMult)
      .op("SetGlitch", &HUD::SetGlitch)
      .op("SetBounceCount", &HUD::SetBounceCount)
      .op("SetBreakCount", &HUD::SetBreakCount)
      .op("SetLifeCount", &HUD::SetLifeCount)
      .op("GlitchAnim", &HUD::GlitchAnim);
}

BF_COMPONENT(HUD)

}  // namespace bf
