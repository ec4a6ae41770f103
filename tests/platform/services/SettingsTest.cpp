// SPDX-License-Identifier: GPL-3.0-or-later
// The services' data files: the achievements and leaderboards the local client knows, and the advertising
// settings. A bad file is refused with a message naming the file, the entry and what is wrong.
#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "platform/services/AdsSettings.h"
#include "platform/services/ServiceDefinitions.h"

namespace bf::test {

using ::testing::HasSubstr;

TEST(ServicesSettings, TheShippedFilesLoad) {
  auto defs = loadServiceDefinitions(std::string(BITFALL_ASSETS_DIR) + "/services/game_services.json");
  ASSERT_TRUE(defs.ok()) << defs.error();
  EXPECT_EQ(defs->achievements.size(), 15u);
  EXPECT_EQ(defs->leaderboards.size(), 1u);

  auto ads = loadAdsSettings(std::string(BITFALL_ASSETS_DIR) + "/services/ads.json");
  ASSERT_TRUE(ads.ok()) << ads.error();
  ASSERT_NE(ads->placement("video"), nullptr);
  ASSERT_NE(ads->placement("rewardedVideo"), nullptr);
  ASSERT_NE(ads->placement("BannerAD"), nullptr);
  EXPECT_TRUE(ads->placement("video")->skippableAfter.has_value());
  EXPECT_FALSE(ads->placement("rewardedVideo")->skippableAfter.has_value());
  EXPECT_EQ(ads->placement("BannerAD")->kind, AdPlacement::Kind::Banner);
}

// Entries are counted from 0, and a duplicate is blamed on the later one: with two entries called
// "a", the message names achievement 1. Once an entry's identifier is known, a message about
// another of its fields can quote it, as with "steps" of 0, which is under the minimum of 1.
TEST(ServicesSettings, BadDefinitionsAreRefusedWithWhereAndWhat) {
  struct Case {
    const char* text;
    // Only has to occur somewhere within the error, so a row can leave out the parts it does not
    // care about.
    const char* message;
  } cases[] = {
      {R"([])", "f.json: expected an object"},
      {R"({"achievements": []})", "f.json: \"leaderboards\" must be a list"},
      {R"({"achievements": [{"id": "a", "name": "A"}], "leaderboards": []})",
       "f.json: achievement 0: \"description\" must be a string"},
      {R"({"achievements": [{"id": "a", "name": "A", "description": "", "steps": 0}], "leaderboards": []})",
       "f.json: achievement 0 (\"a\"): \"steps\" must be a whole number of at least 1"},
      {R"({"achievements": [{"id": "a", "name": "A", "description": ""}, {"id": "a", "name": "B", "description": ""}],
           "leaderboards": []})",
       "f.json: achievement 1: the identifier \"a\" is used twice"},
      {R"({"achievements": [], "leaderboards": [{"id": "", "name": "L"}]})",
       "f.json: leaderboard 0: \"id\" is empty"},
  };
  for (const auto& c : cases) {
    // The text is parsed before the tested function sees it, so each row must be valid JSON and
    // wrong only in its content. The second argument is just the name used in messages.
    auto r = parseServiceDefinitions(nlohmann::json::parse(c.text), "f.json");
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_THAT(r.error(), HasSubstr(c.message));
  }
  // Goes through the loading function because an unreadable file fails before there is any JSON to
  // check.
  EXPECT_THAT(loadServiceDefinitions("/nonexistent/g.json").error(),
              HasSubstr("/nonexistent/g.json: cannot be read"));
}

TEST(ServicesSettings, BadAdSettingsAreRefusedWithWhereAndWhat) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"loadSeconds": 1})", "a.json: \"placements\" must be a list"},
      {R"({"loadSeconds": -1, "placements": []})", "\"loadSeconds\" must be a number of seconds"},
      {R"({"placements": [{"id": "v"}]})", "placement 0 (\"v\"): a video needs \"seconds\""},
      {R"({"placements": [{"id": "v", "seconds": 5, "skippableAfter": 6}]})",
       "placement 0 (\"v\"): \"skippableAfter\" must be between 0 and the video's \"seconds\""},
      {R"({"placements": [{"id": "b", "kind": "popup"}]})", "\"kind\" must be \"video\" or \"banner\""},
      {R"({"placements": [{"id": "b", "kind": "banner"}, {"id": "b", "kind": "banner"}]})",
       "placement 1 (\"b\"): used twice"},
  };
  for (const auto& c : cases) {
    auto r = parseAdsSettings(nlohmann::json::parse(c.text), "a.json");
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_THAT(r.error(), HasSubstr(c.message));
  }
}

}  // namespace bf::test
