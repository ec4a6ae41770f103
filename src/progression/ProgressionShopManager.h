// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The upgrade shop panel: the temporary balance that pending levels are paid from, the upgrade lines, and the
// shop's buttons: buy-all (pending levels become owned and the progression file is saved), reset (every owned
// level refunded at its price and the file saved) and the full-shop achievement check.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Achievements;
class ProgressionSave;
class ProgressionShopOption;
class Text;

class ProgressionShopManager : public Component {
 public:
  std::vector<Ref<ProgressionShopOption>> options;  // in the order buy-all and reset visit them
  Ref<ProgressionSave> save;
  Ref<Achievements> achievements;
  Ref<Text> PointsEarnedText;
  // The banked points minus the prices of the pending levels, plus refunds.
  int32_t TempUpgradePoints = 0;

  // Makes every pending level owned, banks the balance and saves the progression file.
  void BuyAll();
  // Refunds every owned level at its own price, clears every level, banks the balance and saves.
  void ResetPoints();
  // Unlocks the full-shop achievement once every line is at its maximum.
  void CheckGod();
  // Shows the balance.
  void UpdateUI();
  // True when every line owns all its levels (and for a shop without lines).
  bool AreAllUpgradesComplete() const;

  void onCreate() override;
  void onFirstActivation() override;
  static void describe(Describe<ProgressionShopManager>& d);

 private:
  void bankAndSave();
};

}  // namespace bf
