// SPDX-License-Identifier: GPL-3.0-or-later
#include "progression/ProgressionShopOption.h"

#include <string>

#include "attributes/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Translation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/ProgressionSave.h"
#include "progression/ProgressionShopManager.h"

namespace bf {

namespace {

// What the price shows once an attribute is bought to its top level, in the player's language.
std::string maxedLabel(const std::string& upgrade) {
  if (upgrade == "Speed") return tr("Max Speed");
  if (upgrade == "Control") return tr("Max Control");
  if (upgrade == "ItemDraw") return tr("Max ItemDraw");
  if (upgrade == "Bounciness") return tr("Max Bounciness");
  if (upgrade == "Breakability") return tr("Max Breakability");
  if (upgrade == "Rockets") return tr("Max Rockets");
  if (upgrade == "Lives") return tr("Max Lives");
  return "Max " + upgrade;
}

}  // namespace

void ProgressionShopOption::onCreate() {
  Manager = engine().findFirst<ProgressionShopManager>(true);
  SoundManager = engine().findFirst<bf::SoundManager>(true);
}

void ProgressionShopOption::onFirstActivation() {
  if (PointCost.size() != size_t(MaxUpgrade) || UpgradeImages.size() != size_t(MaxUpgrade))
    engine().log().warning("[shop] " + object().path() + ": MaxUpgrade " + std::to_string(MaxUpgrade) +
                           " with " + std::to_string(PointCost.size()) + " prices and " +
                           std::to_string(UpgradeImages.size()) + " level images");
  SetUpgradeCount();
  if (!UpgradeImages.empty() && UpgradeImages[0])
    if (const Image* first = UpgradeImages[0]->getComponent<Image>()) UnPurchasedCol = first->color;
  SetUI();
  UpdateUI();
}

// Returns a reference, so callers change the manager's balance itself. It throws when there is no
// manager.
int32_t& ProgressionShopOption::balance() {
  if (!Manager) throwEmptyRef("ProgressionShopManager");
  return Manager->TempUpgradePoints;
}

// An index outside the price list gives no value instead of reading past the end; each caller
// decides what that means.
std::optional<int32_t> ProgressionShopOption::priceAt(int i) const {
  if (i < 0 || size_t(i) >= PointCost.size()) return std::nullopt;
  return PointCost[size_t(i)];
}

void ProgressionShopOption::paint(int i, const Color& c) {
  if (i < 0 || size_t(i) >= UpgradeImages.size() || !UpgradeImages[size_t(i)]) return;
  if (Image* image = UpgradeImages[size_t(i)]->getComponent<Image>()) image->color = c;
}

void ProgressionShopOption::play(int clip) {
  if (SoundManager) SoundManager->PlayClip(clip);
}

void ProgressionShopOption::IncreaseInquiry() {
  const int n = int(PointCost.size());
  // With three prices and one level owned, k is 1 and that level is offered by its own index.
  // After it is picked k is 2, the last level, and at 3 the request is refused.
  const int k = CurUpgrade + Inquiry;
  if (k + 1 < n) {
    offer(k, priceAt(k));
  } else if (k + 1 == n) {
    // The last level is priced and painted by MaxUpgrade, which the scene keeps equal to the number of
    // prices.
    offer(MaxUpgrade - 1, priceAt(MaxUpgrade - 1));
  } else {
    play(kRefusedClip);
    engine().log().warning("Cannot increase inquiry");
  }
}

void ProgressionShopOption::offer(int index, std::optional<int32_t> price) {
  if (!price) {
    play(kRefusedClip);
    engine().log().error("[shop] " + object().path() + " has no price for level " +
                         std::to_string(index + 1));
    return;
  }
  if (*price <= balance()) {
    play(kAcceptedClip);
    ApplyIncreasedInquiry(index);
    return;
  }
  play(kRefusedClip);
  const int32_t banked = Manager->save ? Manager->save->UpgradePoints : 0;
  engine().log().warning("You need more points. You have " + std::to_string(banked) + ". But it costs " +
                         std::to_string(*price) + " points.");
}

// Does not check whether the balance covers the price; offer does that before calling.
void ProgressionShopOption::ApplyIncreasedInquiry(int i) {
  const std::optional<int32_t> price = priceAt(i);
  if (!price) {
    engine().log().error("[shop] " + object().path() + " has no price for level " + std::to_string(i + 1));
    return;
  }
  paint(i, InquiryCol);
  balance() -= *price;
  Inquiry += 1;
  UpdateUI();
}

void ProgressionShopOption::DecreaseInquiry() {
  if (Inquiry < 1) {
    engine().log().warning("You're at 0 inquiry already");
    play(kRefusedClip);
    return;
  }
  // The topmost pending level goes first: with 2 owned and 2 pending, index 3 is refunded and
  // repainted. This has to be worked out before Inquiry drops.
  const int j = CurUpgrade + Inquiry - 1;
  balance() += priceAt(j).value_or(0);
  paint(j, UnPurchasedCol);
  Inquiry -= 1;
  UpdateUI();
}

void ProgressionShopOption::UpdateUI() {
  const int k = CurUpgrade + Inquiry;
  if (PointCostText) {
    if (k < MaxUpgrade)
      PointCostText->SetInt(priceAt(k).value_or(0));
    else
      PointCostText->SetText(std::string_view(maxedLabel(UpgradeType)));
  }
  if (Manager) Manager->UpdateUI();
}

// Maps UpgradeType to the store's field, so reading and buying share one mapping. Null means no
// manager, no store or an unknown type.
int32_t* ProgressionShopOption::storeField() const {
  ProgressionSave* save = Manager ? Manager->save.get() : nullptr;
  if (!save) return nullptr;
  if (UpgradeType == "Speed") return &save->Speed;
  if (UpgradeType == "Control") return &save->Control;
  if (UpgradeType == "ItemDraw") return &save->ItemDraw;
  if (UpgradeType == "Bounciness") return &save->Bounciness;
  if (UpgradeType == "Breakability") return &save->Breakability;
  if (UpgradeType == "Rockets") return &save->Rockets;
  if (UpgradeType == "Lives") return &save->Lives;
  return nullptr;
}

void ProgressionShopOption::SetUpgradeCount() {
  if (const int32_t* field = storeField())
    CurUpgrade = *field;
  else
    engine().log().error("Upgrade Type: " + UpgradeType + " does not exist.");
}

void ProgressionShopOption::SetUI() {
  // Everything is cleared first and the owned levels painted over it, so pending colours disappear
  // too.
  for (size_t i = 0; i < UpgradeImages.size(); ++i) paint(int(i), UnPurchasedCol);
  for (int i = 0; i < CurUpgrade; ++i) paint(i, PurchaseCol);
}

void ProgressionShopOption::Upgrade() {
  if (int32_t* field = storeField())
    *field += Inquiry;
  else
    engine().log().error("Upgrade Type: " + UpgradeType + " does not exist.");
  // Cleared once the levels are in the store, so a second call adds nothing. With 1 owned and 2
  // pending the field becomes 3, and the count is then read back from it.
  Inquiry = 0;
  SetUpgradeCount();
  SetUI();
}

void ProgressionShopOption::ResetProgression() {
  if (CurUpgrade < 1) return;
  // Pending levels sit above the owned ones and were paid at those levels' prices: they are taken back first,
  // so that a reset never keeps a level paid at one price that would later be bought or refunded at another.
  while (Inquiry > 0) {
    balance() += priceAt(CurUpgrade + Inquiry - 1).value_or(0);
    Inquiry -= 1;
  }
  // Each owned level is refunded at its own price. With prices 2, 4 and 6, two owned and one
  // pending, the loop above returns 6 and this one 4 and 2.
  while (CurUpgrade > 0) {
    balance() += priceAt(CurUpgrade - 1).value_or(0);
    CurUpgrade -= 1;
  }
  if (ProgressionSave* save = Manager->save.get()) {
    // Clears the levels of every type, not just this line's. Other lines can still be refunded
    // afterwards, because they count down their own CurUpgrade and not the store's field.
    save->Speed = save->Control = save->ItemDraw = save->Bounciness = 0;
    save->Breakability = save->Rockets = save->Lives = 0;
  }
  SetUI();
  SetUpgradeCount();
  UpdateUI();
}

void ProgressionShopOption::UpdateMark() {
  if (TakeBackButton) TakeBackButton->interactable = Inquiry > 0;
  if (!MarkButton || !Manager) return;
  const int n = int(PointCost.size()), k = CurUpgrade + Inquiry;
  // The same price IncreaseInquiry asks: the last level's is entry MaxUpgrade - 1.
  const int price = k + 1 < n ? k : MaxUpgrade - 1;
  MarkButton->interactable =
      k < n && price >= 0 && price < n && PointCost[size_t(price)] <= Manager->TempUpgradePoints;
}

void ProgressionShopOption::describe(Describe<ProgressionShopOption>& d) {
  using T = ProgressionShopOption;
  d.field("UnPurchasedCol", &T::UnPurchasedCol)
      .field("Manager", &T::Manager)
      .field("Inquiry", &T::Inquiry)
      .field("CurUpgrade", &T::CurUpgrade)
      .field("UpgradeImages", &T::UpgradeImages)
      .field("PointCostText", &T::PointCostText)
      .field("InquiryCol", &T::InquiryCol)
      .field("PurchaseCol", &T::PurchaseCol)
      .field("UpgradeType", &T::UpgradeType)
      .field("MaxUpgrade", &T::MaxUpgrade)
      .field("PointCost", &T::PointCost)
      .field("SoundManager", &T::SoundManager)
      .field("MarkButton", &T::MarkButton)
      .field("TakeBackButton", &T::TakeBackButton);
  d.op("IncreaseInquiry", &T::IncreaseInquiry)
      .op("DecreaseInquiry", &T::DecreaseInquiry)
      .op("ApplyIncreasedInquiry", &T::ApplyIncreasedInquiry)
      .op("Upgrade", &T::Upgrade)
      .op("ResetProgression", &T::ResetProgression)
      .op("SetUpgradeCount", &T::SetUpgradeCount)
      .op("SetUI", &T::SetUI)
      .op("UpdateUI", &T::UpdateUI)
      .op("UpdateMark", &T::UpdateMark);
}

BF_COMPONENT(ProgressionShopOption)

}  // namespace bf
