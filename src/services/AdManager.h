// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's one link to the advertising client: a plain video when a run ends, a rewarded video on request
// from the run-end menu, a banner while the game is paused, and the client's four callbacks. The first ad
// manager made keeps itself across scene loads; any later one removes itself, and the others reach the first
// through `instance`.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/services/AdsClient.h"

namespace bf {

class AdManager : public Component, public AdsListener {
 public:
  // The one ad manager of the engine's run of the game, one of its game statics; empty until one is made (and
  // once it is gone).
  static Ref<AdManager>& instance(Engine& engine);

  std::string Video_ad = "video";
  bool testbool = false;

  void onCreate() override;
  void onFirstActivation() override;
  void onRemoved() override;

  void CallVideo();
  void ShowVideoAd();
  void ShowRewardedVideoAd();
  void ShowBanner();
  void ShowBannerWhenReady();
  void HideBanner();

  void onAdsReady(const std::string& placement) override;
  void onAdsStarted(const std::string& placement) override;
  void onAdsError(const std::string& message) override;
  void onAdsFinished(const std::string& placement, AdResult result) override;

  static void describe(Describe<AdManager>& d);

 private:
  AdsClient& ads() const;
  // Only a configured service has ads to be ready.
  bool ready(const std::string& placement) const;

  // The game's identifier at the advertising service (the options file's or the command line's); empty: no
  // ads.
  std::string store_id;
  std::string rewardVideo_ad = "rewardedVideo";
  std::string banner_ad = "BannerAD";
  bool listening_ = false;
};

}  // namespace bf
