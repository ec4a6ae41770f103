// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>

#include <sstream>

#include "ArgCases.h"
#include "CoreFixture.h"
#include "platform/app/Scenario.h"

namespace bf::test {

using ::testing::HasSubstr;

class CoreScenario : public CoreFixture {
 protected:
  std::vector<json> run(const std::string& script, bool expectOk = true) {
    return runScenario(script, expectOk);
  }
};

TEST_F(CoreScenario, DrivesAScenePrintingOneObjectPerStep) {
  auto out = run(R"([
    {"load": "Main"},
    {"get": "A", "field": "Recorder.count"},
    {"call": "A", "op": "Recorder.Add", "arg": 4},
    {"set": "A/B", "field": "Recorder.label", "value": "bee"},
    {"get": "#Hub/B", "field": "Recorder.label"},
    {"set": "A", "field": "position", "value": [1, 2, 0]},
    {"get": "A/B", "field": "position"},
    {"frames": 3},
    {"seconds": 0.5},
    {"dump": "Crate1"},
    {"spawn": "Crate", "at": [0, -5, 0], "name": "Spawned"},
    {"get": "Spawned", "field": "activeInTree"},
    {"set": "C", "field": "active", "value": true},
    {"wait_until": {"get": "C", "field": "Recorder.frames"}, "equals": 2, "max_seconds": 1},
    {"draws": [7]},
    {"draws": [5, 6], "stream": "cosmetic"},
    {"log": true}
  ])");
  ASSERT_EQ(out.size(), 17u);
  EXPECT_EQ(out[0]["load"], "Main");
  EXPECT_EQ(out[1]["value"], 3);
  EXPECT_EQ(out[4]["value"], "bee");
  EXPECT_EQ(out[6]["value"], json::parse("[1, 2, 0]"));
  EXPECT_EQ(out[7]["frame"].get<int>() + 30, out[8]["frame"].get<int>());
  EXPECT_EQ(out[9]["value"]["components"]["Recorder"]["count"], 7);
  EXPECT_EQ(out[9]["value"]["children"], json::parse(R"(["Lid"])"));
  EXPECT_EQ(out[10]["path"], "Spawned");
  EXPECT_EQ(out[11]["value"], true);
  EXPECT_EQ(out[13]["value"], 2);
  EXPECT_TRUE(out[16]["lines"].is_array());
  EXPECT_EQ(rec("A").count, 7);
  // The draws went to their own streams.
  EXPECT_EQ(engine->courseRandom().range(0, 2), 7);
  EXPECT_EQ(engine->cosmeticRandom().range(0, 2), 5);
  EXPECT_EQ(engine->cosmeticRandom().range(0, 2), 6);
}

TEST_F(CoreScenario, KeysAreHeldFromTheNextFrameUntilReleased) {
  run(R"([{"load": "Main"}, {"press": "Space"}])");
  EXPECT_FALSE(engine->input().held("launch"));
  run(R"([{"frames": 1}])");
  EXPECT_TRUE(engine->input().down("launch"));
  run(R"([{"frames": 1}])");
  EXPECT_FALSE(engine->input().down("launch"));
  EXPECT_TRUE(engine->input().held("launch"));
}

// Every kind of bad step prints an error object and stops the run.
TEST_F(CoreScenario, BadStepsStopTheRunWithAnErrorObject) {
  struct Case {
    const char* step;
    const char* error;
  } cases[] = {
      {R"({"jump": 1})", "unknown step \"jump\""},
      {R"({"get": "Nope", "field": "Recorder.count"})", "no object at path \"Nope\""},
      {R"({"get": "A", "field": "Recorder.nope"})", "unknown field \"Recorder.nope\""},
      {R"({"get": "A", "field": "Body.velocity"})", "no Body on \"A\""},
      {R"({"call": "A", "op": "Recorder.Fly"})", "unknown operation \"Recorder.Fly\""},
      {R"({"press": "Q"})", "unknown key"},
      {R"({"load": "Atlantis"})", "not in the build list"},
      {R"({"click": "A"})", "has no button"},
      {R"({"wait_until": {"get": "A", "field": "Recorder.count"}, "equals": 99, "max_seconds": 0.1})",
       "stayed 3"},
      {R"({"get": "static:Nothing", "field": "x"})", "unknown static"},
      {R"({"draws": [1], "stream": "weather"})", "\"stream\" is \"course\" or \"cosmetic\""},
  };
  run(R"([{"load": "Main"}])");
  for (auto& c : cases) {
    auto out = run(std::string("[") + c.step + ", {\"frames\": 1}]", false);
    ASSERT_EQ(out.size(), 1u) << c.step;
    ASSERT_TRUE(out[0].contains("error")) << c.step;
    EXPECT_THAT(out[0]["error"].get<std::string>(), HasSubstr(c.error)) << c.step;
  }
}

// The driver's `call` checks arguments as the loader does: an error object, and the operation is not called.
TEST_F(CoreScenario, CallsWithArgumentsOfTheWrongKindAreErrors) {
  run(R"([{"load": "Main"}])");
  for (auto& c : kBadArgCases) {
    auto out = run(std::string(R"([{"call": "A", "op": ")") + c.call + '"' + withArgs(c.args) + "}]", false);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_TRUE(out[0].contains("error")) << c.call << " " << c.args;
    EXPECT_THAT(out[0]["error"].get<std::string>(), HasSubstr(c.error)) << c.call << " " << c.args;
    // Still the values from Main: a refused call must not have run even in part.
    EXPECT_EQ(rec("A").count, 3);
    EXPECT_EQ(rec("A").label, "A");
  }
  // Valid arguments for the same kind of operations, to show that the refusals above come from the
  // arguments and not from the calls as such.
  run(R"([{"call": "A", "op": "Recorder.Pick", "args": [2, false]}, {"call": "A", "op": "Recorder.Weigh", "arg": 3}])");
  EXPECT_EQ(rec("A").count, 2);
  EXPECT_EQ(rec("A").label, "off");
  EXPECT_FLOAT_EQ(rec("A").speed, 3.0f);
}

TEST_F(CoreScenario, EveryComponentHasEnabledAndEveryObjectItsRotation) {
  auto out = run(R"([
    {"load": "Main"},
    {"get": "A", "field": "Recorder.enabled"},
    {"set": "A", "field": "Recorder.enabled", "value": false},
    {"dump": "A"},
    {"set": "Crate1", "field": "localPosition", "value": [1, 1, 0]},
    {"get": "Crate1", "field": "rotation"}
  ])");
  EXPECT_EQ(out[1]["value"], true);
  EXPECT_FALSE(rec("A").enabled());
  EXPECT_EQ(out[3]["value"]["components"]["Recorder"]["enabled"], false);
  // Disabling a component leaves its object active.
  EXPECT_EQ(out[3]["value"]["activeInTree"], true);
  EXPECT_EQ(out[5]["value"], json::parse("[0, 0, 0]"));
  // Crate1 has no parent, so its local and world positions agree.
  EXPECT_EQ(obj("Crate1").position(), Vec3(1, 1, 0));
  // The switch takes a boolean only, so 1 is refused, and the rotation can be read but not set.
  for (const char* bad : {R"({"set": "A", "field": "Recorder.enabled", "value": 1})",
                          R"({"set": "A", "field": "rotation", "value": [0, 0, 0]})"}) {
    auto err = run(std::string("[") + bad + "]", false);
    EXPECT_TRUE(err.back().contains("error")) << bad;
  }
}

// A load can stop where the new scene exists and has had its creation, before any first activation or frame.
TEST_F(CoreScenario, ALoadCanStopBeforeTheScenesFirstFrame) {
  auto out = run(R"([{"load": "Main", "run_first_frame": false}, {"get": "A", "field": "Recorder.frames"}])");
  // By default a load also runs the scene's first frame; without it the component's frame count is
  // still zero.
  EXPECT_EQ(out[1]["value"], 0);
  // This empties the log, so the check after the next frame cannot be met by an older entry.
  auto log = calls();
  EXPECT_THAT(log, ::testing::Contains("A:create"));
  EXPECT_THAT(log, ::testing::Not(::testing::Contains("A:first")));
  run(R"([{"frames": 1}])");
  EXPECT_THAT(calls(), ::testing::Contains("A:first"));
  EXPECT_EQ(rec("A").frames, 1);
  // As with "enabled", a number does not pass for a boolean.
  auto bad = run(R"([{"load": "Main", "run_first_frame": 0}])", false);
  EXPECT_TRUE(bad.back().contains("error"));
}

}  // namespace bf::test
