// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/AdManager.h"

#include "platform/core/Engine.h"
#include "platform/services/ServicesSystem.h"
#include "platform/ui/Button.h"

namespace bf {

namespace {
struct TheAdManager {
  Ref<AdManager> instance;
};
}  // namespace

Ref<AdManager>& AdManager::instance(Engine& engine) {
  return engine.statics<TheAdManager>().instance;
}

AdsClient& AdManager::ads() const {
  return engine().system<ServicesSystem>().adsClient();
}

void AdManager::onCreate() {
  Ref<AdManager>& first = instance(engine());
  if (first && first.get() != this) {
    engine().remove(object());
    return;
  }
  first = this;
  engine().keepAcrossLoads(object());
  store_id = engine().system<ServicesSystem>().adStoreId();
}

void AdManager::onFirstActivation() {
  if (store_id.empty()) {
    // A desktop build or an install asks for ads by naming a service; without one the client stays asleep and
    // every ad takes the path of one that is not ready.
    engine().log().info("[ads] no advertising service is configured: no ads are shown");
    return;
  }
  ads().addListener(*this);
  listening_ = true;
  ads().initialize(store_id, testbool);
}

bool AdManager::ready(const std::string& placement) const {
  return listening_ && ads().isReady(placement);
}

void AdManager::onRemoved() {
  // A manager removed before its first activation was never registered and has nothing to undo.
  if (!listening_) return;
  // While the engine shuts down its systems may already be gone; then there is nobody left to tell.
  if (auto* services = engine().findSystem<ServicesSystem>()) services->adsClient().removeListener(*this);
  listening_ = false;
}

void AdManager::CallVideo() {
  instance(engine())->ShowVideoAd();
}

void AdManager::ShowVideoAd() {
  if (ready(Video_ad)) ads().show(Video_ad);
}

void AdManager::ShowRewardedVideoAd() {
  if (ready(rewardVideo_ad)) ads().show(rewardVideo_ad);
}

void AdManager::ShowBanner() {
  instance(engine())->ShowBannerWhenReady();
}

void AdManager::ShowBannerWhenReady() {
  if (ready(banner_ad)) {
    ads().setBannerPosition(BannerPosition::BottomCenter);
    ads().showBanner(banner_ad);
  } else {
    ads().hideBanner();
  }
}

void AdManager::HideBanner() {
  ads().hideBanner();
}

void AdManager::onAdsReady(const std::string&) {}

void AdManager::onAdsStarted(const std::string&) {
  engine().log().info("The ad started playing.");
}

void AdManager::onAdsError(const std::string&) {}

void AdManager::onAdsFinished(const std::string& placement, AdResult result) {
  switch (result) {
    case AdResult::Failed:
      engine().log().info("Ad failed");
      break;
    case AdResult::Skipped:
      // Only the plain video's skip sets the time scale to 1; a skipped rewarded video leaves it
      // alone.
      if (placement == Video_ad) engine().time().setTimeScale(1.0f);
      engine().log().info("Ad skipped, They get nothing");
      break;
    case AdResult::Finished:
      // A finished plain video stops here, so it neither disables the button nor logs a reward.
      if (placement != rewardVideo_ad) break;
      // The button is scene content: a manager without one still says the reward is due.
      if (auto* button = object().getComponent<Button>()) button->interactable = false;
      engine().log().info("Ad finsihed, now reward");
      break;
  }
}

void AdManager::describe(Describe<AdManager>& d) {
  d.field("testbool", &AdManager::testbool);
  d.op("CallVideo", &AdManager::CallVideo)
      .op("ShowVideoAd", &AdManager::ShowVideoAd)
      .op("ShowRewardedVideoAd", &AdManager::ShowRewardedVideoAd)
      .op("ShowBanner", &AdManager::ShowBanner)
      .op("ShowBannerWhenReady", &AdManager::ShowBannerWhenReady)
      .op("HideBanner", &AdManager::HideBanner);
}

BF_COMPONENT(AdManager)

}  // namespace bf
