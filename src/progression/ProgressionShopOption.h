// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One upgrade line of the shop: which store field it raises ("Speed", "Control", "ItemDraw", "Bounciness",
// "Breakability", "Rockets" or "Lives"), the price of each level, a row of level images (owned, pending and
// other levels in three colours) and the price label. Levels are marked as pending one at a time, each paid
// at once from the shop's balance, and taken back one at a time; the shop's buy-all makes them owned.
//
// k = CurUpgrade + Inquiry is the number of levels owned or pending. MaxUpgrade, the price list and the
// images are meant to be equally long; where the scene makes them disagree, a level without a price cannot be
// added, a level without an image shows nowhere, and the mismatch is reported once on first activation.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Button;
class ProgressionShopManager;
class SoundManager;
class Text;

class ProgressionShopOption : public Component {
 public:
  static constexpr int kAcceptedClip = 0;  // of the shop's sound player
  static constexpr int kRefusedClip = 4;

  Ref<ProgressionShopManager> Manager;
  int32_t Inquiry = 0;                     // pending levels: paid from the balance, not yet owned
  int32_t CurUpgrade = 0;                  // owned levels, as the store holds them
  std::vector<Ref<Object>> UpgradeImages;  // one per level, lowest first
  Ref<Text> PointCostText;
  Color InquiryCol{1, 1, 1, 1};
  Color PurchaseCol{1, 1, 1, 1};
  std::string UpgradeType;
  int32_t MaxUpgrade = 0;
  std::vector<int32_t> PointCost;  // entry j: the price of going from j to j + 1 levels
  Ref<bf::SoundManager> SoundManager;
  Ref<Button> MarkButton;      // the line's "+": pressable only while the balance pays for the next level
  Ref<Button> TakeBackButton;  // the line's "−": pressable only while a pending level can be taken back

  // Adds one pending level if the balance pays for it (clip 0), otherwise refuses with clip 4 and a warning.
  void IncreaseInquiry();
  // Takes back the highest pending level and its price; with none pending, refuses with clip 4 and a warning.
  void DecreaseInquiry();
  // Marks level i pending and pays its price from the balance.
  void ApplyIncreasedInquiry(int i);
  // Adds the pending levels to the store's field; the balance already paid for them.
  void Upgrade();
  // Refunds this line's pending and owned levels, each at its own price, and clears every level of the store.
  void ResetProgression();
  // CurUpgrade from the store field named by UpgradeType.
  void SetUpgradeCount();
  // Paints owned levels and the others; pending levels are painted as they are added.
  void SetUI();
  // The price of the next level (or "Max <type>") and the shop's balance.
  void UpdateUI();
  // The "+" looks and acts pressable only while the next level can be paid from the balance, the "−" only
  // while a pending level can be taken back.
  void UpdateMark();

  void onCreate() override;
  void onFirstActivation() override;
  static void describe(Describe<ProgressionShopOption>& d);

 private:
  int32_t* storeField() const;
  std::optional<int32_t> priceAt(int i) const;
  void paint(int i, const Color& c);
  void play(int clip);
  int32_t& balance();
  // Asks for the level at `index`, which costs `price`: accepted when the balance holds it.
  void offer(int index, std::optional<int32_t> price);

  Color UnPurchasedCol{1, 1, 1, 1};
};

}  // namespace bf
