// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/LocalAds.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/services/AdScreen.h"
#include "platform/services/Widgets.h"
#include "platform/ui/AnchoredRect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace bf {

namespace {

using widgets::Box;

const Color kBlack{0.0f, 0.0f, 0.0f, 0.97f};
const Color kGreen{0.3f, 1.0f, 0.45f, 1.0f};
const Color kWhite{0.9f, 0.95f, 0.9f, 1.0f};
const Color kDim{0.5f, 0.6f, 0.5f, 1.0f};
const Color kBannerBack{0.04f, 0.12f, 0.06f, 0.95f};
const Color kButton{0.12f, 0.5f, 0.22f, 1.0f};

// Rounds up, so that a countdown reads 1 until the time is really over: 2.1 gives "3", and
// anything below zero gives "0".
std::string wholeSeconds(float s) {
  return std::to_string(int(std::ceil(std::max(s, 0.0f))));
}

}  // namespace

const char* adResultName(AdResult r) {
  switch (r) {
    case AdResult::Failed:
      return "failed";
    case AdResult::Skipped:
      return "skipped";
    case AdResult::Finished:
      return "finished";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

LocalAds::LocalAds(Engine& engine, AdsSettings settings) : engine_(engine), settings_(std::move(settings)) {}

// Adding a listener twice has no effect, so it hears each callback once. Only the address is kept;
// the listener is not owned.
void LocalAds::addListener(AdsListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
    listeners_.push_back(&listener);
}

void LocalAds::removeListener(AdsListener& listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

void LocalAds::initialize(const std::string& gameId, bool testMode) {
  if (initialized_) {
    engine_.log().warning("[ads] the advertising client is already initialized");
    return;
  }
  // initialized_ is still false here, so a later call with an identifier can succeed.
  if (gameId.empty()) {
    engine_.log().error("[ads] no game identifier to initialize the advertising client with");
    queue({"error", "", "no game identifier", std::nullopt});
    return;
  }
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  engine_.log().info("[ads] initialized for game " + gameId + (testMode ? " in test mode" : ""));
  // Offline the client counts as initialized but slots_ stays empty, so without scripting no
  // placement is ever ready, and a second initialize is turned away.
  if (engine_.app().offline()) {
    engine_.log().warning("[ads] the game runs offline: no ads will load");
    queue({"error", "", "offline: no ads can load", std::nullopt});
    return;
  }
  // Banners load like videos. Even with a load time of 0 a placement becomes ready only in the
  // next tick.
  for (const AdPlacement& p : settings_.placements) slots_[p.id] = Slot{false, settings_.loadSeconds};
}

// A scripted value wins even for a placement without a slot, so scripts also work offline or
// before initialize. Otherwise an unknown placement is simply not ready.
bool LocalAds::isReady(const std::string& placement) const {
  if (auto it = scriptedReady_.find(placement); it != scriptedReady_.end()) return it->second;
  auto it = slots_.find(placement);
  return it != slots_.end() && it->second.loaded;
}

void LocalAds::scriptReady(const std::string& placement, std::optional<bool> ready) {
  if (ready)
    scriptedReady_[placement] = *ready;
  else
    scriptedReady_.erase(placement);
}

// Queues "finished" as well as "error", so that a game waiting for the end of the ad gets one even
// though nothing was shown.
void LocalAds::refuse(const std::string& placement, const std::string& why) {
  engine_.log().warning("[ads] cannot show \"" + placement + "\": " + why);
  queue({"error", placement, why, std::nullopt});
  queue({"finished", placement, "", AdResult::Failed});
}

void LocalAds::show(const std::string& placement) {
  const AdPlacement* p = settings_.placement(placement);
  if (!p) return refuse(placement, "no such placement");
  if (p->kind != AdPlacement::Kind::Video) return refuse(placement, "it is a banner");
  if (!isReady(placement)) return refuse(placement, "it is not ready");
  if (playing_) return refuse(placement, "another ad is showing");
  // playing_ must be filled before buildScreen, which stores its widget references there. The
  // labels are created empty, so updateScreen follows at once to give them their first text.
  playing_ = Playing{p->id, p->seconds, p->skippableAfter, 0, {}, {}, {}, {}};
  buildScreen(*p);
  updateScreen();
  queue({"started", placement, "", std::nullopt});
}

void LocalAds::buildScreen(const AdPlacement& p) {
  Object& root = widgets::screen(engine_, "AdScreen", kScreenSortingOrder);
  root.addComponent<AdScreen>();
  // The backdrop takes every press: the game underneath cannot be used while the ad runs.
  widgets::fill(widgets::child(root, "Backdrop", Box::fill()), kBlack);
  widgets::label(widgets::child(root, "Badge", Box::at({160, 90}, {260, 80})), testMode_ ? "TEST AD" : "AD",
                 40, kDim);
  widgets::label(widgets::child(root, "Title", Box::at({540, 760}, {1000, 200})), p.title, 96, kGreen);
  widgets::label(widgets::child(root, "Text", Box::at({540, 960}, {900, 200})), p.text, 44, kWhite);
  playing_->screen = &root;
  playing_->countdown =
      &widgets::label(widgets::child(root, "Countdown", Box::at({540, 1600}, {900, 90})), "", 44, kDim);
  if (p.skippableAfter) {
    Object& skip = widgets::child(root, "Skip", Box::at({860, 1800}, {340, 110}));
    widgets::fill(skip, kButton).shape = ImageShape::Rounded;
    playing_->skipButton = &widgets::button(skip, root, "AdScreen", "Skip");
    playing_->skipLabel = &widgets::label(widgets::child(skip, "Label", Box::fill()), "", 40, kWhite);
    playing_->skipLabel->catchesPointer = false;
  }
}

// Needs a playing ad. With 8 seconds in all, a skip time of 3 and 1.2 elapsed, it shows "Ad ends
// in 7" and "Skip in 2"; from 3 seconds on the button works. The widget references are tested
// because the screen may be removed from outside.
void LocalAds::updateScreen() {
  Playing& p = *playing_;
  if (p.countdown) p.countdown->SetText("Ad ends in " + wholeSeconds(p.seconds - p.elapsed));
  if (p.skipButton) {
    // The button exists only when skippableAfter has a value, so reading it here is valid.
    bool canSkip = p.elapsed >= *p.skippableAfter;
    p.skipButton->interactable = canSkip;
    if (p.skipLabel)
      p.skipLabel->SetText(canSkip ? std::string("Skip >")
                                   : "Skip in " + wholeSeconds(*p.skippableAfter - p.elapsed));
  }
}

void LocalAds::skip() {
  if (!playing_) return;
  // The time is checked here too, since skip() can be called without going through the button.
  if (!playing_->skippableAfter || playing_->elapsed < *playing_->skippableAfter) {
    engine_.log().warning("[ads] \"" + playing_->placement + "\" cannot be skipped now");
    return;
  }
  end(AdResult::Skipped);
}

// Callers make sure that an ad is playing. The slot may be missing when scripted readiness let the
// ad start without a load.
void LocalAds::end(AdResult result) {
  // Copied because resetting playing_ destroys the original, and the name is still needed for the
  // slot and the event.
  std::string placement = playing_->placement;
  if (playing_->screen) engine_.remove(*playing_->screen);
  playing_.reset();
  // A shown placement loads a new ad before it is ready again.
  if (auto it = slots_.find(placement); it != slots_.end()) it->second = Slot{false, settings_.loadSeconds};
  queue({"finished", placement, "", result});
}

void LocalAds::setBannerPosition(BannerPosition position) {
  bannerPosition_ = position;
  placeBanner();
}

void LocalAds::placeBanner() {
  if (!banner_) return;
  Object* strip = banner_->child("Strip");
  auto* rect = strip ? strip->getComponent<AnchoredRect>() : nullptr;
  if (!rect) return;
  // Only the anchor moves: the pivot stays at the centre, where the strip's own widgets are laid out from.
  bool bottom = bannerPosition_ == BannerPosition::BottomCenter;
  rect->anchorMin = rect->anchorMax = Vec2(0.5f, bottom ? 1.0f : 0.0f);
  rect->setOffset(Vec2(0, (bottom ? -0.5f : 0.5f) * rect->size.y));
}

void LocalAds::showBanner(const std::string& placement) {
  const AdPlacement* p = settings_.placement(placement);
  std::string why;
  if (!p)
    why = "no such placement";
  else if (p->kind != AdPlacement::Kind::Banner)
    why = "it is not a banner";
  else if (!isReady(placement))
    why = "it is not ready";
  if (!why.empty()) {
    engine_.log().warning("[ads] cannot show the banner \"" + placement + "\": " + why);
    // A refused banner gets only the error; unlike a video, it has no "finished" callback.
    queue({"error", placement, why, std::nullopt});
    return;
  }
  if (!banner_) {
    Object& root = widgets::screen(engine_, "AdBanner", kBannerSortingOrder);
    Object& strip = widgets::child(root, "Strip", Box::at({0, 0}, {960, 150}));
    widgets::fill(strip, kBannerBack);
    widgets::label(widgets::child(strip, "Text", Box::fill(16)), (testMode_ ? "TEST AD  " : "") + p->text, 40,
                   kGreen);
    banner_ = &root;
  }
  banner_->setActive(true);
  // Applies a position that was chosen before the banner existed, when setBannerPosition could
  // only store it.
  placeBanner();
}

void LocalAds::hideBanner() {
  if (banner_) banner_->setActive(false);
}

bool LocalAds::bannerVisible() const {
  return banner_ && banner_->active();
}

// Loads come before the video, so a slot restarted by end starts counting in the next tick.
// Delivery comes last, so events raised here go out in the same tick. With a load time of 1.5 and
// steps of 0.5, "ready" arrives in the third tick.
void LocalAds::tick(float realDelta) {
  for (auto& [id, slot] : slots_) {
    if (slot.loaded) continue;
    slot.loadLeft -= realDelta;
    if (slot.loadLeft <= 0) {
      slot.loaded = true;
      queue({"ready", id, "", std::nullopt});
    }
  }
  if (playing_) {
    // A scripted result ends the ad at the first tick after show, whatever its length, and stays
    // in force for later ads.
    if (scriptedResult_)
      end(*scriptedResult_);
    else if (!playing_->screen)
      end(AdResult::Failed);  // something removed the ad's screen
    else {
      playing_->elapsed += realDelta;
      if (playing_->elapsed >= playing_->seconds)
        end(AdResult::Finished);
      else
        updateScreen();
    }
  }
  deliver();
}

void LocalAds::deliver() {
  std::vector<AdEvent> now;
  // Swapping first lets a listener call show or similar from its callback: the new events wait in
  // pending_ for the next tick and do not disturb this loop.
  now.swap(pending_);
  for (const AdEvent& e : now) {
    // Recorded before the calls, so an event is kept even with no listener or a failing one.
    // Beyond kRecordLimit the oldest is dropped.
    record_.push_back(e);
    if (record_.size() > kRecordLimit) record_.pop_front();
    // A listener may go away while another one is being told: each is looked up again before its call.
    std::vector<AdsListener*> targets = listeners_;
    for (AdsListener* l : targets) {
      if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) continue;
      // An exception from one listener is logged, and the remaining listeners are still told.
      try {
        // "finished" is queued only by refuse and end, both with a result, so the last branch can
        // read it.
        if (e.callback == "ready")
          l->onAdsReady(e.placement);
        else if (e.callback == "started")
          l->onAdsStarted(e.placement);
        else if (e.callback == "error")
          l->onAdsError(e.message);
        else
          l->onAdsFinished(e.placement, *e.result);
      } catch (const std::exception& ex) {
        engine_.log().error("[ads] a listener failed on \"" + e.callback + "\": " + ex.what());
      }
    }
  }
}

std::vector<AdEvent> LocalAds::takeEvents() {
  std::vector<AdEvent> out(record_.begin(), record_.end());
  record_.clear();
  return out;
}

}  // namespace bf
