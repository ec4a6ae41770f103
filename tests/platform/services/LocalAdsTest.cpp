// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded advertising client: placements that load in real time, the full-screen ad with its countdown
// and skip rule, the banner that is hidden but never destroyed, and callbacks delivered between frames.
#include <gmock/gmock.h>

#include "ServicesFixture.h"
#include "platform/ui/AnchoredRect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bf::test {

using ::testing::ElementsAre;

namespace {

// Every callback as one line: "finished video skipped", "error - offline: ...".
class Listener : public AdsListener {
 public:
  // Lines stay in the order of delivery and the tests compare whole lists, so an extra or repeated
  // callback fails a test just as a missing one does.
  std::vector<std::string> heard;
  void onAdsReady(const std::string& p) override { heard.push_back("ready " + p); }
  void onAdsStarted(const std::string& p) override { heard.push_back("started " + p); }
  void onAdsError(const std::string& m) override { heard.push_back("error " + m); }
  void onAdsFinished(const std::string& p, AdResult r) override {
    heard.push_back("finished " + p + " " + adResultName(r));
  }
  // Hands over the lines and leaves an empty list behind, so a check sees only what was heard
  // since the last take.
  std::vector<std::string> take() { return std::exchange(heard, {}); }
};

}  // namespace

class LocalAdsTest : public ServicesFixture {
 protected:
  // The listener is a member of this class and is destroyed before what the base fixture holds, so
  // TearDown takes it off the client while it still exists.
  void SetUp() override { ads().addListener(listener); }
  void TearDown() override { ads().removeListener(listener); }
  // Initialized, with every placement loaded.
  void ready() {
    ads().initialize("4218613", false);
    // The extra 0.1 s carries the run past the end of the load even if the frame times do not add
    // up exactly.
    simulate(ads().settings().loadSeconds + 0.1f);
    // Drops the "ready" lines, so that a test's first take starts with its own calls.
    listener.take();
  }
  // Needs an ad on the screen: the Text component is used without a null check.
  std::string countdown() { return toUtf8(obj("AdScreen/Countdown").getComponent<Text>()->text); }
  Listener listener;
};

TEST_F(LocalAdsTest, PlacementsBecomeReadyAfterALoadInRealTime) {
  ads().initialize("4218613", true);
  EXPECT_TRUE(ads().testMode());
  engine->time().setTimeScale(0);  // a paused game still loads its ads
  engine->frame();
  EXPECT_FALSE(ads().isReady("video"));
  simulate(ads().settings().loadSeconds);
  for (const char* p : {"video", "rewardedVideo", "BannerAD"}) EXPECT_TRUE(ads().isReady(p)) << p;
  // The order is part of the check: by name with capitals first, not the order of the loop above.
  EXPECT_THAT(listener.take(), ElementsAre("ready BannerAD", "ready rewardedVideo", "ready video"));
  EXPECT_FALSE(ads().isReady("nope"));
}

TEST_F(LocalAdsTest, OfflineNothingLoadsAndAShowFails) {
  engine->app().setOffline(true);
  ads().initialize("4218613", false);
  simulate(5);
  EXPECT_FALSE(ads().isReady("video"));
  ads().show("video");
  engine->frame();
  // The first line is about the load; the show adds the other two, its reason and then a finish
  // with "failed", so a caller waiting for the finish still gets one.
  EXPECT_THAT(listener.take(), ElementsAre("error offline: no ads can load", "error it is not ready",
                                           "finished video failed"));
  EXPECT_EQ(engine->findByName("AdScreen"), nullptr);
}

TEST_F(LocalAdsTest, APlainVideoCanBeSkippedOnlyAfterItsSkipTime) {
  ready();
  ads().show("video");
  EXPECT_TRUE(listener.heard.empty());  // callbacks come between frames, never inside the call
  engine->frame();
  EXPECT_THAT(listener.take(), ElementsAre("started video"));
  ASSERT_NE(ads().showing(), nullptr);
  EXPECT_EQ(*ads().showing(), "video");
  EXPECT_EQ(countdown(), "Ad ends in 8");

  Button& skip = *obj("AdScreen/Skip").getComponent<Button>();
  EXPECT_FALSE(skip.interactable);
  // Calls the client directly, past the disabled button, so the refusal has to come from the
  // client itself.
  ads().skip();  // too early: refused
  simulate(1);
  EXPECT_TRUE(listener.heard.empty());
  EXPECT_TRUE(loggedAt(LogLevel::Warning, "\"video\" cannot be skipped now"));

  // With the second above this is just over 3.1 s into the ad, so the skip time must end somewhere
  // between 1 s and 3.1 s.
  simulate(2.1f);
  EXPECT_TRUE(skip.interactable);
  skip.click();
  engine->frame();
  EXPECT_THAT(listener.take(), ElementsAre("finished video skipped"));
  EXPECT_EQ(engine->findByName("AdScreen"), nullptr);
  EXPECT_EQ(ads().showing(), nullptr);
  EXPECT_FALSE(ads().isReady("video"));  // a new ad loads before the placement is ready again
  simulate(ads().settings().loadSeconds + 0.1f);
  EXPECT_TRUE(ads().isReady("video"));
}

TEST_F(LocalAdsTest, ARewardedVideoHasNoSkipAndFinishesAtTheEndOfItsCountdown) {
  ready();
  ads().show("rewardedVideo");
  engine->frame();
  EXPECT_EQ(engine->findByName("AdScreen/Skip"), nullptr);
  EXPECT_EQ(countdown(), "Ad ends in 12");
  ads().skip();
  // Leaves about half a second of the 12, so only the start has been heard and the refused skip
  // ended nothing. The next 0.6 s brings the ad to about 12.1 s, past its end.
  simulate(11.5f);
  EXPECT_THAT(listener.take(), ElementsAre("started rewardedVideo"));
  simulate(0.6f);
  EXPECT_THAT(listener.take(), ElementsAre("finished rewardedVideo finished"));
  EXPECT_EQ(engine->findByName("AdScreen"), nullptr);
}

TEST_F(LocalAdsTest, ShowsThatCannotHappenFailWithAReason) {
  struct Case {
    const char* placement;
    const char* error;
  } cases[] = {
      {"nope", "error no such placement"},
      {"BannerAD", "error it is a banner"},
      {"rewardedVideo", "error another ad is showing"},
  };
  ready();
  // An ad is already showing in all three cases, yet the first two give their own reason: what is
  // wrong with the placement is reported ahead of the ad in the way.
  ads().show("video");
  engine->frame();
  listener.take();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placement);
    ads().show(c.placement);
    engine->frame();
    EXPECT_THAT(listener.take(), ElementsAre(c.error, std::string("finished ") + c.placement + " failed"));
  }
  // The refused shows, with their "finished ... failed" lines, leave the running ad alone.
  EXPECT_EQ(*ads().showing(), "video");
}

TEST_F(LocalAdsTest, ScriptedReadinessAndResultsEndAdsAtTheNextFrame) {
  // The client is not initialized yet; the scripted answer alone makes the placement ready to
  // show.
  ads().scriptReady("video", true);
  ads().scriptResult(AdResult::Failed);
  EXPECT_TRUE(ads().isReady("video"));
  ads().show("video");
  // The screen is there as soon as show returns, while the callbacks wait for the frame. That one
  // frame then brings both the start and the scripted result.
  EXPECT_NE(engine->findByName("AdScreen"), nullptr);
  engine->frame();
  EXPECT_THAT(listener.take(), ElementsAre("started video", "finished video failed"));
  EXPECT_EQ(engine->findByName("AdScreen"), nullptr);

  ready();
  ads().scriptReady("video", false);
  EXPECT_FALSE(ads().isReady("video"));
  // An empty script hands the answer back to the real state, which is loaded since ready() above.
  ads().scriptReady("video", std::nullopt);
  EXPECT_TRUE(ads().isReady("video"));
}

TEST_F(LocalAdsTest, TheBannerIsShownAtTheBottomCentreAndHiddenWithoutBeingDestroyed) {
  ads().showBanner("BannerAD");  // not ready yet
  EXPECT_FALSE(ads().bannerVisible());
  EXPECT_EQ(engine->findByName("AdBanner"), nullptr);
  ready();
  ads().setBannerPosition(BannerPosition::BottomCenter);
  ads().showBanner("BannerAD");
  engine->frame();
  ASSERT_TRUE(ads().bannerVisible());
  // Kept to compare addresses later: a banner built anew would have the right name but be another
  // object.
  Object* banner = &obj("AdBanner");
  Rect r = screenRectOf(obj("AdBanner/Strip"));
  // Screen y grows downwards, so a strip at the bottom has its max.y on the screen height and one
  // at the top has its min.y on 0.
  EXPECT_FLOAT_EQ(r.max.y, kReferenceScreen.y);
  EXPECT_FLOAT_EQ(r.center().x, kReferenceScreen.x / 2);
  EXPECT_EQ(screenRectOf(obj("AdBanner/Strip/Text")).center(), r.center());

  ads().hideBanner();
  EXPECT_FALSE(ads().bannerVisible());
  EXPECT_FALSE(banner->removed());
  // Moved while hidden. No frame runs before the rectangles are read, so the new place has to hold
  // by the time showBanner returns.
  ads().setBannerPosition(BannerPosition::TopCenter);
  ads().showBanner("BannerAD");
  EXPECT_EQ(&obj("AdBanner"), banner);
  Rect top = screenRectOf(obj("AdBanner/Strip"));
  EXPECT_FLOAT_EQ(top.min.y, 0.0f);
  EXPECT_EQ(screenRectOf(obj("AdBanner/Strip/Text")).center(), top.center());  // its text moves with it

  ads().showBanner("video");
  engine->frame();
  // A single line also means that showing, hiding and moving the banner since ready() told the
  // listener nothing.
  EXPECT_THAT(listener.take(), ElementsAre("error it is not a banner"));
}

TEST_F(LocalAdsTest, AListenerRemovedByAnotherDuringACallbackIsNotCalled) {
  struct Remover : AdsListener {
    LocalAds* ads = nullptr;
    AdsListener* other = nullptr;
    void onAdsReady(const std::string&) override {}
    void onAdsStarted(const std::string&) override { ads->removeListener(*other); }
    void onAdsError(const std::string&) override {}
    void onAdsFinished(const std::string&, AdResult) override {}
  } remover;
  remover.ads = &ads();
  remover.other = &listener;
  // SetUp added the listener first. Adding it again behind the remover makes the remover hear
  // "started" first and take the listener off while that same callback is still being handed
  // round.
  ads().removeListener(listener);
  ads().addListener(remover);
  ads().addListener(listener);
  ads().scriptReady("video", true);
  ads().show("video");
  engine->frame();
  EXPECT_TRUE(listener.heard.empty());
  // The remover is local and must be off the client before it goes out of scope. The listener is
  // already off, so TearDown removes it a second time, which the client has to accept.
  ads().removeListener(remover);
}

TEST_F(LocalAdsTest, InitializeNeedsAGameIdentifierAndHappensOnce) {
  ads().initialize("", false);
  engine->frame();
  EXPECT_FALSE(ads().initialized());
  EXPECT_THAT(listener.take(), ElementsAre("error no game identifier"));
  // The failed attempt does not count as the one initialization, so this call is accepted. The
  // next one changes neither the identifier nor the test mode.
  ads().initialize("4218613", false);
  ads().initialize("other", true);
  EXPECT_EQ(ads().gameId(), "4218613");
  EXPECT_FALSE(ads().testMode());
  EXPECT_TRUE(loggedAt(LogLevel::Warning, "[ads] the advertising client is already initialized"));
}

}  // namespace bf::test
