// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario driver's "services" and "ads" steps and the services' statics, as a headless script uses them.
#include <gmock/gmock.h>

#include "GameServicesFixture.h"
#include "platform/app/Scenario.h"
#include "platform/services/AdsSettings.h"

namespace bf::test {

using ::testing::HasSubstr;

// Feeds single JSON steps to the scenario driver and compares the JSON each one returns. A new
// driver is built for every step, so whatever carries over between steps, such as scripted
// sign-in, unread reports or the ad being shown, is kept outside the driver. The order of steps
// therefore matters within a test.
class ScenarioStepsTest : public GameServicesFixture {
 protected:
  json step(const char* text) { return ScenarioDriver(*engine).step(json::parse(text)); }
};

TEST_F(ScenarioStepsTest, ServicesPrintsTheReportsSinceTheLastSuchStepAndScriptsSignIn) {
  loadFixture("services/menu.json");
  json first = step(R"({"services": {"signIn": false}})");
  EXPECT_EQ(first["signedIn"], true);
  // The fixture has already signed in during its first frame, so scripting a failure here leaves
  // "signedIn" true; it shows only at the next sign-in, after the reload below.
  EXPECT_EQ(first["reports"], json::array());

  step(R"({"call": "Services", "op": "Achievements.UpdateBreakables", "arg": 0})");
  step(R"({"call": "Services", "op": "Leaderboards.UpdateScore", "arg": 12})");
  json out = step(R"({"services": true})");
  // An increment of 0 is still reported, once for each of three achievements, and the score
  // follows in call order.
  EXPECT_EQ(out["reports"], json::parse(R"([
      {"id": "bf_ach_script_kiddie", "kind": "increment", "value": 0},
      {"id": "bf_ach_debuglogerror", "kind": "increment", "value": 0},
      {"id": "bf_ach_whats_a_firewall", "kind": "increment", "value": 0},
      {"id": "bf_lb_total_points", "kind": "score", "value": 12}])"));
  // The step before took the reports, so a second reading is empty.
  EXPECT_EQ(step(R"({"services": true})")["reports"], json::array());

  loadFixture("services/menu.json");  // signs in again, now scripted to fail
  EXPECT_EQ(step(R"({"services": true})")["signedIn"], false);
  // The static stays true even though this sign-in failed.
  EXPECT_EQ(step(R"({"get": "static:GameServicesAuthenticator", "field": "platform"})")["value"], true);
}

TEST_F(ScenarioStepsTest, AdsScriptsReadinessAndResultsAndPrintsTheCallbacks) {
  setAdStoreIdOverride(*engine, "4218613");
  loadFixture("services/ads.json");
  json state = step(R"({"ads": {"ready": {"video": true}, "result": "skipped"}})");
  EXPECT_EQ(state["ready"], json::parse(R"({"video": true, "rewardedVideo": false, "BannerAD": false})"));
  step(R"({"call": "Ads", "op": "AdManager.ShowVideoAd"})");
  EXPECT_EQ(step(R"({"ads": true})")["showing"], "video");
  step(R"({"frames": 1})");
  json after = step(R"({"ads": {"ready": {"video": null}, "result": null, "loadSeconds": 0}})");
  EXPECT_EQ(after["showing"], nullptr);
  EXPECT_EQ(after["events"], json::parse(R"([
      {"callback": "started", "placement": "video"},
      {"callback": "finished", "placement": "video", "result": "skipped"}])"));
  EXPECT_EQ(step(R"({"get": "static:AdManager", "field": "instance"})")["value"], "Ads");
}

TEST_F(ScenarioStepsTest, BadSettingsAreErrors) {
  // In turn: a key in the wrong case, a number for the whole setting, a number for a boolean, an
  // unknown result and a negative time.
  for (const char* bad :
       {R"({"services": {"signin": true}})", R"({"services": 3})", R"({"ads": {"ready": {"video": 1}}})",
        R"({"ads": {"result": "watched"}})", R"({"ads": {"loadSeconds": -1}})"}) {
    json r = step(bad);
    EXPECT_TRUE(r.contains("error")) << bad;
  }
  EXPECT_THAT(step(R"({"ads": {"result": "watched"}})")["error"].get<std::string>(),
              HasSubstr("\"result\" must be"));
}

}  // namespace bf::test
