// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The advertising client embedded in the game: no network and no outside content. After initialize, each
// placement of the settings (AdsSettings.h) becomes ready after a short load, and again after each showing. A
// video is shown over the game as a screen of our widgets ("AdScreen") with a countdown; one with a skip time
// gets a "Skip" button that works from then on, one without cannot be skipped. The banner ("AdBanner") sits
// at the bottom or top centre and is hidden, never destroyed. Offline nothing loads.
//
// Callbacks are queued and delivered by tick(), which ServicesSystem calls at the start of each frame; so are
// the countdown and the loads, in real (unscaled) time. For tests and the scenario driver the readiness of
// each placement and the result of the next ads shown can be scripted, and every delivered callback is
// recorded.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/services/AdsClient.h"
#include "platform/services/AdsSettings.h"

namespace bf {

class Button;
class Engine;
class Object;
class Text;

struct AdEvent {
  std::string callback;  // "ready", "started", "error" or "finished"
  std::string placement;
  std::string message;             // for "error"
  std::optional<AdResult> result;  // for "finished"
};

class LocalAds : public AdsClient {
 public:
  static constexpr size_t kRecordLimit = 1024;
  static constexpr int kScreenSortingOrder = 1000;  // over everything, the services' panels included
  static constexpr int kBannerSortingOrder = 800;

  LocalAds(Engine& engine, AdsSettings settings);

  void addListener(AdsListener& listener) override;
  void removeListener(AdsListener& listener) override;
  void initialize(const std::string& gameId, bool testMode) override;
  bool isReady(const std::string& placement) const override;
  void show(const std::string& placement) override;
  void setBannerPosition(BannerPosition position) override;
  void showBanner(const std::string& placement) override;
  void hideBanner() override;

  void tick(float realDelta);
  // The ad screen's Skip button: ends the video as skipped once it may be skipped.
  void skip();

  // nullopt: the natural readiness. Scripted readiness holds until changed, also for a placement just shown.
  void scriptReady(const std::string& placement, std::optional<bool> ready);
  // The result every ad shown from now on ends with, at the next frame's start; nullopt: played out as usual.
  void scriptResult(std::optional<AdResult> result) { scriptedResult_ = result; }
  void setLoadSeconds(float seconds) { settings_.loadSeconds = seconds; }

  const AdsSettings& settings() const { return settings_; }
  bool initialized() const { return initialized_; }
  bool testMode() const { return testMode_; }
  const std::string& gameId() const { return gameId_; }
  // The full-screen placement being shown, or nullptr.
  const std::string* showing() const { return playing_ ? &playing_->placement : nullptr; }
  bool bannerVisible() const;
  BannerPosition bannerPosition() const { return bannerPosition_; }
  // Callbacks delivered since the last take, oldest first.
  std::vector<AdEvent> takeEvents();

 private:
  struct Slot {
    bool loaded = false;
    float loadLeft = 0;
  };
  struct Playing {
    std::string placement;
    float seconds = 0;
    std::optional<float> skippableAfter;
    float elapsed = 0;
    Ref<Object> screen;
    Ref<Text> countdown;
    Ref<Button> skipButton;
    Ref<Text> skipLabel;
  };

  void queue(AdEvent e) { pending_.push_back(std::move(e)); }
  void refuse(const std::string& placement, const std::string& why);
  void buildScreen(const AdPlacement& p);
  void updateScreen();
  void end(AdResult result);
  void placeBanner();
  void deliver();

  Engine& engine_;
  AdsSettings settings_;
  std::vector<AdsListener*> listeners_;
  std::map<std::string, Slot> slots_;
  std::map<std::string, bool> scriptedReady_;
  std::optional<AdResult> scriptedResult_;
  bool initialized_ = false;
  bool testMode_ = false;
  std::string gameId_;
  std::optional<Playing> playing_;
  Ref<Object> banner_;
  BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
  std::vector<AdEvent> pending_;
  std::deque<AdEvent> record_;
};

}  // namespace bf
