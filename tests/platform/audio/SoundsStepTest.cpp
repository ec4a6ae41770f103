// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "platform/app/Scenario.h"

namespace bf::test {
namespace {

class AudioScenario : public AudioFixture {
 protected:
  void SetUp() override { loadFixture("audio/speakers.json"); }
  json run(const char* step) { return driver.step(json::parse(step)); }
  // Initialised before SetUp runs, so the base fixture must have its engine ready on construction.
  ScenarioDriver driver{*engine};
};

// {"sounds": true} prints what played since the last such step; the driver can play, stop and read sources.
TEST_F(AudioScenario, TheSoundsStepPrintsWhatPlayedSinceTheLastOne) {
  json first = run(R"({"sounds": true})");
  ASSERT_EQ(first["sounds"].size(), 1u) << first.dump();
  EXPECT_EQ(first["sounds"][0]["source"], "Title");
  EXPECT_EQ(first["sounds"][0]["how"], "play");

  run(R"({"call": "GameManagers/SFXManager", "op": "AudioSource.Play"})");
  run(R"({"frames": 2})");
  run(R"({"call": "GameManagers/SFXManager", "op": "AudioSource.PlayOnceOver", "arg": "tone_long"})");
  EXPECT_EQ(run(R"({"get": "GameManagers/SFXManager", "field": "AudioSource.playing"})")["value"], true);
  run(R"({"set": "Title", "field": "AudioSource.playing", "value": false})");

  json out = run(R"({"sounds": true})");
  ASSERT_FALSE(out.contains("error")) << out.dump();
  const json& s = out["sounds"];
  ASSERT_EQ(s.size(), 3u) << out.dump();
  uint64_t f = s[0]["frame"].get<uint64_t>();
  EXPECT_EQ(s[0], (json{{"frame", f},
                        {"time", s[0]["time"]},
                        {"source", "GameManagers/SFXManager"},
                        {"clip", "tone_half"},
                        {"how", "play"}}));
  EXPECT_EQ(s[1]["frame"], f + 2);
  EXPECT_EQ(s[1]["clip"], "tone_long");
  EXPECT_EQ(s[1]["how"], "one-shot");
  EXPECT_EQ(s[2]["source"], "Title");
  EXPECT_EQ(s[2]["how"], "stop");
  EXPECT_NEAR(s[1]["time"].get<double>() - s[0]["time"].get<double>(), 2.0 / 60, 1e-5);

  EXPECT_EQ(run(R"({"sounds": true})")["sounds"], json::array());
}

TEST_F(AudioScenario, AnUnknownSoundInABindingIsAWarning) {
  run(R"({"call": "GameManagers/SFXManager", "op": "AudioSource.PlayOnceOver", "arg": "nope"})");
  EXPECT_TRUE(logged("[audio] GameManagers/SFXManager: PlayOnceOver: " + fixturePath("audio") +
                     "/sounds/nope.json: no such sound recipe"));
  EXPECT_EQ(run(R"({"sounds": true})")["sounds"].size(), 1u);  // only the title's
}

}  // namespace
}  // namespace bf::test
