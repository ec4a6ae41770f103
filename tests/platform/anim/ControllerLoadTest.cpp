// SPDX-License-Identifier: GPL-3.0-or-later
// Reading controllers: what a good file gives, every way a file can be wrong (each message names the file and
// the place), and loading by resource path through the one cache.
#include "AnimFixture.h"
#include "platform/anim/AnimationController.h"

namespace bf::test {
namespace {

// Checks how controller files are read, first from text written in the tests and then by resource
// path through the engine's assets. The text goes through json::parse before parseController sees
// it, so the inline cases must be valid JSON and be wrong only in what they say. Their errors
// start with the fixed name inline.json, while those by path start with the full path of the file.
// Successful loads are checked through the indices that tie states, clips, tracks and bindings
// together.
Result<ControllerPtr> parse(const std::string& text) {
  return parseController(json::parse(text), "Test/Inline", "inline.json");
}

TEST(ControllerParse, GoodFileGivesStatesClipsAndBindings) {
  auto r = parse(R"({"kind": "AnimationController", "entry": "B",
    "parameters": {"Go": "trigger", "N": {"type": "int", "default": 2}},
    "clips": {
      "One": {"tracks": [{"path": "X", "property": "position", "keys": [[0, [0, 0, 0]], [0.75, [1, 0, 0]]]},
                         {"path": "X", "property": "active", "interpolation": "linear", "keys": [[0, true]]}],
              "events": [{"time": 1.25, "call": "P.Q"}, {"time": 0.5, "call": "P.R"}]},
      "Two": {"length": 2, "loop": true, "tracks": [{"path": "X", "property": "position", "keys": [[0, [0, 0, 0]]]}]}
    },
    "states": [{"name": "A", "clip": "One"}, {"name": "B", "clip": "Two", "speed": 0.5,
               "transitions": [{"to": "A", "when": [{"param": "N", "notEquals": 2}]}]}]})");
  ASSERT_TRUE(r.ok()) << r.error();
  const AnimationController& c = *r.value();
  EXPECT_EQ(c.path, "Test/Inline");
  EXPECT_EQ(c.entry, 1);
  EXPECT_EQ(c.parameters[size_t(c.parameterIndex("N"))].defaultValue, 2);
  const AnimationClip& one = c.clips[size_t(c.states[0].clip)];
  EXPECT_FLOAT_EQ(one.length, 1.25f);  // the last key or event
  EXPECT_FALSE(one.loop);
  EXPECT_EQ(one.events.front().call, "P.R");  // in time order
  EXPECT_TRUE(one.tracks[1].step);            // active tracks always step
  // X's position is one binding for both clips; B does not drive X's active flag.
  ASSERT_EQ(c.bindings.size(), 2u);
  EXPECT_EQ(c.clips[size_t(c.states[1].clip)].tracks[0].binding, one.tracks[0].binding);
  EXPECT_EQ(c.states[1].animates, (std::vector<bool>{true, false}));
  EXPECT_FLOAT_EQ(one.tracks[0].sample(0.375f).x, 0.5f);
  EXPECT_FLOAT_EQ(c.clips[size_t(c.states[1].clip)].localTime(5), 1);
  EXPECT_FLOAT_EQ(one.localTime(5), 1.25f);
}

// Each broken file gives one message that starts with the file and says where and what.
TEST(ControllerParse, ErrorsNameTheFileThePlaceAndTheFault) {
  const std::string head =
      R"({"kind": "AnimationController", "parameters": {"Go": "trigger", "On": "bool", "N": "int"}, )";
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {R"({"states": [{"name": "A"}]})", "not an animation controller"},
      {R"({"kind": "Material", "states": [{"name": "A"}]})", "not an animation controller"},
      {head + R"("states": [{"name": "A"}], "stats": 1})", "unknown key \"stats\""},
      {head + R"("states": []})", "\"states\" must list at least one state"},
      {head + R"("states": [{"name": "A"}, {"name": "A"}]})", "state 1: a second state named \"A\""},
      {head + R"("states": [{"name": "A", "clip": "Nope"}]})", "state \"A\": \"clip\" names no clip"},
      {head + R"("states": [{"name": "A", "speed": -1}]})",
       "state \"A\": \"speed\" must be a number, 0 or more"},
      {head + R"("states": [{"name": "A"}], "entry": "B"})", "\"entry\" names no state"},
      {head + R"("states": [{"name": "A", "transitions": [{"to": "B", "when": [{"if": "Go"}]}]}]})",
       "state \"A\": transition 0: \"to\" names no state"},
      {head + R"("states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
       "transition 0: needs conditions, an exit time or both"},
      {head + R"("states": [{"name": "A", "transitions": [{"to": "A", "when": [{"if": "Gone"}]}]}]})",
       "condition 0: unknown parameter \"Gone\""},
      {head +
           R"("states": [{"name": "A", "transitions": [{"to": "A", "when": [{"param": "On", "greater": 1}]}]}]})",
       "condition 0: this test does not apply to the bool \"On\""},
      {head + R"("states": [{"name": "A", "transitions": [{"to": "A", "when": [{"ifNot": "Go"}]}]}]})",
       "this test does not apply to the trigger \"Go\""},
      {head +
           R"("states": [{"name": "A", "transitions": [{"to": "A", "when": [{"param": "N", "equals": 1.5}]}]}]})",
       "this test does not apply to the int \"N\""},
      {head +
           R"("states": [{"name": "A", "transitions": [{"to": "A", "when": [{"param": "N", "above": 1}]}]}]})",
       "condition 0: expected {\"param\": P, \"greater\""},
      {head + R"("states": [{"name": "A", "transitions": [{"to": "A", "toSelf": true, "exitTime": 1}]}]})",
       "unknown key \"toSelf\""},
      {head + R"("states": [{"name": "A"}], "anyState": [{"to": "A", "exitTime": -1}]})",
       "anyState transition 0: \"exitTime\" must be a number, 0 or more"},
      {R"({"kind": "AnimationController", "parameters": {"X": "string"}, "states": [{"name": "A"}]})",
       "parameter \"X\": type must be"},
      {R"({"kind": "AnimationController", "parameters": {"X": {"type": "int", "default": true}}, "states": [{"name": "A"}]})",
       "parameter \"X\": default does not fit its type int"},
      {head +
           R"("clips": {"C": {"tracks": [{"path": "X", "property": "colour", "keys": [[0, 1]]}]}}, "states": [{"name": "A"}]})",
       "clip \"C\": track 0: \"property\" must be one of"},
      {head +
           R"("clips": {"C": {"tracks": [{"property": "position", "keys": [[1, [0, 0, 0]], [0.5, [0, 0, 0]]]}]}}, "states": [{"name": "A"}]})",
       "clip \"C\": track 0: key 1: keys must be in time order"},
      {head +
           R"("clips": {"C": {"tracks": [{"property": "active", "keys": [[0, 1]]}]}}, "states": [{"name": "A"}]})",
       "clip \"C\": track 0: key 0: expected true or false"},
      {head +
           R"("clips": {"C": {"tracks": [{"property": "color", "keys": [[0, "red"]]}]}}, "states": [{"name": "A"}]})",
       "key 0: expected a colour"},
      {head +
           R"("clips": {"C": {"tracks": [{"property": "scale", "keys": []}]}}, "states": [{"name": "A"}]})",
       "\"keys\" must be a list of [time, value]"},
      {head + R"("clips": {"C": {"loop": true}}, "states": [{"name": "A"}]})",
       "clip \"C\": a looping clip needs a length"},
      {head + R"("clips": {"C": {"events": [{"time": 0}]}}, "states": [{"name": "A"}]})",
       "clip \"C\": event 0: an event is"},
      {head + R"("clips": {"C": {"events": [{"time": -1, "call": "A.B"}]}}, "states": [{"name": "A"}]})",
       "event 0: time must not be negative"},
  };
  for (const auto& c : cases) {
    auto r = parse(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error().rfind("inline.json: ", 0), 0u) << r.error();
    EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
  }
}

class ControllerByPath : public AnimFixture {};

TEST_F(ControllerByPath, LoadsOnceAndNamesTheFileOnError) {
  auto a = loadController(engine->assets(), "Test/Switch");
  auto b = loadController(engine->assets(), "Test/Switch");
  ASSERT_TRUE(a.ok()) << a.error();
  // Compares the pointers, not the contents: the second load must hand back the very same
  // controller.
  EXPECT_EQ(a.value(), b.value());

  std::string root = fixturePath("anim") + "/resources/";
  auto missing = loadController(engine->assets(), "Test/Nothing");
  ASSERT_FALSE(missing.ok());
  // The whole message is fixed here, while for the broken file only the beginning is compared,
  // leaving room for details of the fault after it.
  EXPECT_EQ(missing.error(), root + "Test/Nothing.json: no such animation controller");
  auto broken = loadController(engine->assets(), "Test/Broken");
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error().rfind(root + "Test/Broken.json: not valid JSON", 0), 0u) << broken.error();
  // Refused for their form: a step to the parent, a leading slash, a doubled slash, a "." part, a
  // trailing slash and a backslash.
  for (const char* bad : {"", "../x", "/abs", "a//b", "a/./b", "a/", "a\\b"}) {
    auto r = loadController(engine->assets(), bad);
    ASSERT_FALSE(r.ok()) << bad;
    // The message quotes the path as it was given, with no root and no .json added, unlike the
    // errors for files that were looked for.
    EXPECT_EQ(r.error(), std::string("bad resource path \"") + bad + "\"");
  }
}

}  // namespace
}  // namespace bf::test
