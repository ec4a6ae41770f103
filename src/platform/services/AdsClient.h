// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An advertising client: placements (full-screen videos and a banner) that become ready after loading, shown
// on request, and four listener callbacks that arrive on the main thread, between frames.
#include <string>

namespace bf {

enum class AdResult { Failed, Skipped, Finished };
const char* adResultName(AdResult r);  // "failed", "skipped", "finished"

enum class BannerPosition { TopCenter, BottomCenter };

class AdsListener {
 public:
  virtual ~AdsListener() = default;
  virtual void onAdsReady(const std::string& placement) = 0;
  virtual void onAdsStarted(const std::string& placement) = 0;
  virtual void onAdsError(const std::string& message) = 0;
  virtual void onAdsFinished(const std::string& placement, AdResult result) = 0;
};

class AdsClient {
 public:
  virtual ~AdsClient() = default;

  // A listener stays registered until it is removed; remove it before it goes away.
  virtual void addListener(AdsListener& listener) = 0;
  virtual void removeListener(AdsListener& listener) = 0;
  // Starts loading the placements of the game `gameId` at the service; `testMode` asks for test ads.
  virtual void initialize(const std::string& gameId, bool testMode) = 0;

  virtual bool isReady(const std::string& placement) const = 0;
  // Shows a full-screen placement; the listener hears when it starts and how it finished.
  virtual void show(const std::string& placement) = 0;

  virtual void setBannerPosition(BannerPosition position) = 0;
  virtual void showBanner(const std::string& placement) = 0;
  // Hides the banner; it is kept, so that showing it again needs no new load.
  virtual void hideBanner() = 0;
};

}  // namespace bf
