// SPDX-License-Identifier: GPL-3.0-or-later
#include "progression/ProgressionShopManager.h"

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "progression/ProgressionSave.h"
#include "progression/ProgressionShopOption.h"
#include "services/Achievements.h"

namespace bf {

void ProgressionShopManager::onCreate() {
  save = engine().findFirst<ProgressionSave>(true);
  achievements = engine().findFirst<Achievements>(true);
  if (save) save->LoadGame();
}

void ProgressionShopManager::onFirstActivation() {
  if (save) TempUpgradePoints = save->UpgradePoints;
  UpdateUI();
}

// The prices left the balance when the levels were picked, so nothing is charged here. With 10
// points banked and one level of 3 pending, the balance is already 7, and 7 is banked.
void ProgressionShopManager::BuyAll() {
  for (auto& option : options)
    if (option) option->Upgrade();
  bankAndSave();
}

void ProgressionShopManager::ResetPoints() {
  for (auto& option : options)
    if (option) option->ResetProgression();
  bankAndSave();
}

void ProgressionShopManager::bankAndSave() {
  if (!save) {
    engine().log().error("[shop] " + object().path() + " has no progression store: nothing is saved");
    return;
  }
  // The balance must reach the store before the save, which writes the store's fields.
  save->UpgradePoints = TempUpgradePoints;
  save->SaveGame();
}

void ProgressionShopManager::CheckGod() {
  if (AreAllUpgradesComplete() && achievements) achievements->UnlockGod();
}

bool ProgressionShopManager::AreAllUpgradesComplete() const {
  // Empty references are skipped and pending levels do not count, only owned ones.
  for (const auto& option : options)
    if (option && option->CurUpgrade != option->MaxUpgrade) return false;
  return true;
}

void ProgressionShopManager::UpdateUI() {
  if (PointsEarnedText) PointsEarnedText->SetInt(TempUpgradePoints);
  // The balance decides which lines' "+" can be pressed.
  for (const auto& o : options)
    if (o) o->UpdateMark();
}

void ProgressionShopManager::describe(Describe<ProgressionShopManager>& d) {
  using T = ProgressionShopManager;
  d.field("options", &T::options)
      .field("save", &T::save)
      .field("achievements", &T::achievements)
      .field("PointsEarnedText", &T::PointsEarnedText)
      .field("TempUpgradePoints", &T::TempUpgradePoints);
  d.op("BuyAll", &T::BuyAll)
      .op("ResetPoints", &T::ResetPoints)
      .op("CheckGod", &T::CheckGod)
      .op("UpdateUI", &T::UpdateUI);
}

BF_COMPONENT(ProgressionShopManager)

}  // namespace bf
