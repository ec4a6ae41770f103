// SPDX-License-Identifier: GPL-3.0-or-later
// The one ad manager of the app run: kept across scene loads, the client set up on its first activation, the
// three placements shown when ready, and what each way an ad ends does to the game.
#include <gmock/gmock.h>

#include "GameServicesFixture.h"
#include "platform/ui/Button.h"
#include "services/AdManager.h"

namespace bf::test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AdManagerTest : public GameServicesFixture {
 protected:
  AdManager& manager() { return *AdManager::instance(*engine); }
  Button& button() { return *obj("Ads").getComponent<Button>(); }
  std::vector<std::string> events() {
    std::vector<std::string> out;
    for (const AdEvent& e : ads().takeEvents())
      out.push_back(e.callback + " " + e.placement +
                    (e.result ? std::string(" ") + adResultName(*e.result) : ""));
    return out;
  }
};

TEST_F(AdManagerTest, ASecondAdManagerRemovesItselfAndTheFirstStays) {
  loadFixture("services/ads.json");
  AdManager* first = obj("Ads").getComponent<AdManager>();
  ASSERT_EQ(AdManager::instance(*engine).get(), first);
  EXPECT_TRUE(ads().initialized());
  EXPECT_EQ(ads().gameId(), "4218613");  // the setting in assets/services/ads.json
  EXPECT_TRUE(ads().testMode());

  loadFixture("services/ads.json");  // the same scene again brings a second manager
  EXPECT_EQ(AdManager::instance(*engine).get(), first);
  EXPECT_EQ(engine->findAll<AdManager>().size(), 1u);
  EXPECT_EQ(obj("Ads").getComponent<AdManager>(), first);
  EXPECT_NE(engine->findByName("Scenery"), nullptr);
  EXPECT_FALSE(loggedAt(LogLevel::Warning, "already initialized"));
}

TEST_F(AdManagerTest, TheGameIdentifierCanBeOverriddenFromTheCommandLine) {
  setAdStoreIdOverride(*engine, "9990001");
  loadFixture("services/ads_plain.json");
  EXPECT_EQ(ads().gameId(), "9990001");
  EXPECT_FALSE(ads().testMode());
}

// Each way an ad can end, shown through the manager as the run-end screens do, with the game in slow motion.
TEST_F(AdManagerTest, WhatEachEndingOfAnAdDoes) {
  struct Case {
    const char* show;
    const char* placement;
    AdResult result;
    float timeScale;
    const char* line;  // nullptr: no line of its own
    bool buttonAfter;
  } cases[] = {
      {"ShowVideoAd", "video", AdResult::Skipped, 1.0f, "Ad skipped, They get nothing", true},
      {"ShowRewardedVideoAd", "rewardedVideo", AdResult::Skipped, 0.05f, "Ad skipped, They get nothing",
       true},
      {"ShowRewardedVideoAd", "rewardedVideo", AdResult::Finished, 0.05f, "Ad finsihed, now reward", false},
      {"ShowVideoAd", "video", AdResult::Finished, 0.05f, nullptr, true},
      {"ShowVideoAd", "video", AdResult::Failed, 0.05f, "Ad failed", true},
      {"ShowRewardedVideoAd", "rewardedVideo", AdResult::Failed, 0.05f, "Ad failed", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.show) + " " + adResultName(c.result));
    restart();
    loadFixture("services/ads.json");
    ads().scriptReady(c.placement, true);
    ads().scriptResult(c.result);
    engine->time().setTimeScale(0.05f);
    engine->log().take();
    ASSERT_EQ(callOperation(obj("Ads"), "AdManager", c.show, nullptr), "");
    engine->frame();
    EXPECT_FLOAT_EQ(engine->time().timeScale(), c.timeScale);
    EXPECT_EQ(button().interactable, c.buttonAfter);
    std::vector<std::string> lines;
    for (const auto& l : engine->log().take())
      if (l.level == LogLevel::Info && l.text[0] != '[') lines.push_back(l.text);
    std::vector<std::string> expected{"The ad started playing."};
    if (c.line) expected.push_back(c.line);
    EXPECT_EQ(lines, expected);
  }
}

TEST_F(AdManagerTest, AFinishedRewardedVideoWithNoButtonOnTheManagerOnlyLogs) {
  loadFixture("services/ads_plain.json");
  ads().scriptReady("rewardedVideo", true);
  ads().scriptResult(AdResult::Finished);
  AdManager::instance(*engine)->ShowRewardedVideoAd();
  engine->frame();
  EXPECT_TRUE(logged("Ad finsihed, now reward"));
  EXPECT_FALSE(loggedAt(LogLevel::Error, ""));
}

// Through the ad screen itself: in slow motion the countdown still runs in real time, and Skip is a press.
TEST_F(AdManagerTest, SkippingThePlainVideoOnItsScreenRestoresNormalSpeed) {
  loadFixture("services/ads.json");
  simulate(ads().settings().loadSeconds + 0.1f);
  engine->time().setTimeScale(0.05f);
  manager().CallVideo();
  ASSERT_NE(engine->findByName("AdScreen"), nullptr);
  simulate(3.1f);
  obj("AdScreen/Skip").getComponent<Button>()->click();
  engine->frame();
  EXPECT_FLOAT_EQ(engine->time().timeScale(), 1.0f);
  EXPECT_EQ(engine->findByName("AdScreen"), nullptr);
}

TEST_F(AdManagerTest, APlacementThatIsNotReadyIsSilentlyNotShown) {
  loadFixture("services/ads.json");
  events();
  engine->log().take();
  manager().ShowVideoAd();
  manager().ShowRewardedVideoAd();
  engine->frame();
  EXPECT_EQ(engine->findByName("AdScreen"), nullptr);
  EXPECT_THAT(events(), IsEmpty());
  EXPECT_THAT(engine->log().take(), IsEmpty());
}

TEST_F(AdManagerTest, ABannerAskedForBeforeItIsReadyIsHiddenAndShownByALaterRequest) {
  loadFixture("services/ads.json");
  ads().scriptReady("BannerAD", true);
  manager().ShowBanner();
  ASSERT_TRUE(ads().bannerVisible());
  Object* banner = &obj("AdBanner");

  ads().scriptReady("BannerAD", false);
  manager().ShowBanner();  // not ready now: the banner shown before is hidden
  EXPECT_FALSE(ads().bannerVisible());
  engine->frame();
  EXPECT_FALSE(ads().bannerVisible());  // no retry of its own

  ads().scriptReady("BannerAD", true);
  manager().ShowBanner();
  EXPECT_TRUE(ads().bannerVisible());
  EXPECT_EQ(ads().bannerPosition(), BannerPosition::BottomCenter);
  manager().HideBanner();
  EXPECT_FALSE(ads().bannerVisible());
  EXPECT_FALSE(banner->removed());
}

TEST_F(AdManagerTest, TheManagerStopsListeningWhenItGoes) {
  loadFixture("services/ads.json");
  engine->remove(obj("Ads"));
  engine->frame();
  EXPECT_FALSE(AdManager::instance(*engine));
  ads().scriptReady("video", true);
  ads().show("video");
  engine->frame();
  EXPECT_THAT(events(), ElementsAre("started video"));
  EXPECT_FALSE(logged("The ad started playing."));
}

}  // namespace bf::test
