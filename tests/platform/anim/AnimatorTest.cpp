// SPDX-License-Identifier: GPL-3.0-or-later
// The animator: transitions on triggers, bools, ints, floats and exit times; parameters it lacks; controllers
// that cannot be found; tracks and rest values; events at the right frame.
#include <fstream>

#include "AnimFixture.h"
#include "platform/render/MeshRenderer.h"

namespace bf::test {

// Runs a real engine with small rigs and steps it in frames of 1/64 s, checking what an animator
// does with its controller. A test loads a rig, sets parameters or calls Play, steps frames and
// then reads the state name, the state's time, the animated children, the probe's calls or the
// captured log. Order matters: setting a parameter leaves the state alone until a frame tests the
// transitions, while Play and setController switch at once. The frame that enters a state plays
// its time 0, so frame counts here are often one more than the time they stand for.
BF_COMPONENT(EventProbe)

// Sends its parent's animator to "Calm" when its object is switched off.
class CalmWhenOff : public Component {
 public:
  // Runs while the animator is still applying the clip that switched the object off, so Play is
  // called from inside the animator's own frame. The object must have a parent; a parent without
  // an animator is passed over.
  void onDisabled() override {
    if (auto* a = object().parent()->getComponent<Animator>()) a->Play("Calm");
  }
  static void describe(Describe<CalmWhenOff>&) {}
};
BF_COMPONENT(CalmWhenOff)

namespace {

class AnimatorTransitions : public AnimFixture {
 protected:
  void SetUp() override { loadRig("Test/Switch"); }
};

// Each row: what the game does before a frame, and the state the frame leaves the animator in.
TEST_F(AnimatorTransitions, EachKindOfCondition) {
  struct Case {
    const char* what;
    std::function<void(Animator&)> act;
    const char* state;
  } cases[] = {
      {"trigger", [](Animator& a) { a.FireTrigger("Go"); }, "Moving"},
      {"bool true", [](Animator& a) { a.SetBoolParameter("On", true); }, "Lit"},
      {"int greater", [](Animator& a) { a.SetIntParameter("Level", 3); }, "High"},
      {"int not greater", [](Animator& a) { a.SetIntParameter("Level", 2); }, "Idle"},
      {"float greater", [](Animator& a) { a.SetFloatParameter("Heat", 0.75f); }, "Hot"},
      {"float default", [](Animator&) {}, "Idle"},
      {"any state first",
       [](Animator& a) {
         a.FireTrigger("Go");
         a.SetBoolParameter("On", true);
       },
       "Both"},
      {"any state bool", [](Animator& a) { a.SetBoolParameter("Dead", true); }, "Dead"},
  };
  for (const auto& c : cases) {
    anim().setController("Test/Switch");  // fresh parameters, entry state
    c.act(anim());
    engine->frame();
    EXPECT_EQ(anim().currentStateName(), c.state) << c.what;
  }
}

TEST_F(AnimatorTransitions, BackOnTheOppositeCondition) {
  anim().SetBoolParameter("On", true);
  engine->frame();
  ASSERT_EQ(anim().currentStateName(), "Lit");
  anim().SetBoolParameter("On", false);
  engine->frame();
  EXPECT_EQ(anim().currentStateName(), "Idle");

  anim().SetIntParameter("Level", 5);
  engine->frame();
  anim().SetIntParameter("Level", 1);
  engine->frame();
  EXPECT_EQ(anim().currentStateName(), "High");  // equals 0 only
  anim().SetIntParameter("Level", 0);
  engine->frame();
  EXPECT_EQ(anim().currentStateName(), "Idle");
}

TEST_F(AnimatorTransitions, TriggerIsUsedOnceAndOnlyByATransition) {
  anim().FireTrigger("Go");
  anim().FireTrigger("Go");  // twice before a frame is still one trigger
  engine->frame();
  EXPECT_EQ(anim().currentStateName(), "Moving");
  EXPECT_FALSE(anim().BoolParameter("Go"));
  frames(3);
  EXPECT_EQ(anim().currentStateName(), "Moving");  // no second trip back to Idle

  // A trigger no transition uses stays set until one does, or until it is reset.
  anim().SetBoolParameter("Dead", true);
  engine->frame();
  anim().FireTrigger("Go");
  frames(3);
  EXPECT_TRUE(anim().BoolParameter("Go"));
  anim().ClearTrigger("Go");
  anim().SetBoolParameter("Dead", false);
  anim().Play("Idle");
  frames(2);
  EXPECT_EQ(anim().currentStateName(), "Idle");
}

TEST_F(AnimatorTransitions, AnyStateDoesNotRestartItsOwnTargetUnlessAsked) {
  anim().SetBoolParameter("Dead", true);
  frames(10);
  EXPECT_EQ(anim().currentStateName(), "Dead");
  EXPECT_FLOAT_EQ(anim().stateTime(), 9 / 64.0f);  // entered once, then played on

  anim().SetBoolParameter("Dead", false);
  anim().Play("Both");
  frames(3);
  anim().FireTrigger("Go");
  anim().SetBoolParameter("On", true);
  engine->frame();  // "toSelf": Both starts again and the trigger is used
  EXPECT_EQ(anim().currentStateName(), "Both");
  EXPECT_FLOAT_EQ(anim().stateTime(), 0);
  EXPECT_FALSE(anim().BoolParameter("Go"));
}

TEST_F(AnimatorTransitions, ExitTimeWaitsForThePlayedShareOfTheClip) {
  anim().Play("Timed");  // a clip of 1 s, out at its end
  simulate(0.9f);
  EXPECT_EQ(anim().currentStateName(), "Timed");
  simulate(0.2f);
  EXPECT_EQ(anim().currentStateName(), "Idle");

  anim().Play("TimedGate");  // out on Go, but not before half the clip
  simulate(0.25f);
  anim().FireTrigger("Go");
  simulate(0.2f);
  EXPECT_EQ(anim().currentStateName(), "TimedGate");
  EXPECT_TRUE(anim().BoolParameter("Go"));
  simulate(0.1f);
  EXPECT_EQ(anim().currentStateName(), "Idle");
  EXPECT_FALSE(anim().BoolParameter("Go"));
}

TEST_F(AnimatorTransitions, PlayJumpsToANamedStateOrWarns) {
  simulate(0.5f);
  anim().Play("Hot");
  // No frame is needed: Play changes the state and puts its time back to 0 within the call.
  EXPECT_EQ(anim().currentStateName(), "Hot");
  EXPECT_EQ(anim().stateTime(), 0);
  anim().Play("Nowhere");
  // An unknown name leaves the current state in place and only warns.
  EXPECT_EQ(anim().currentStateName(), "Hot");
  EXPECT_EQ(linesWith("controller \"Test/Switch\" has no state \"Nowhere\"", LogLevel::Warning), 1);
  engine->frame();
  EXPECT_EQ(anim().currentStateName(), "Idle");  // Hot's own way out: Heat is below 0.5
}

TEST_F(AnimatorTransitions, ParametersItLacksWarnAndChangeNothing) {
  anim().SetIntParameter("Level", 1);
  json before = anim().parameterValues().values;
  struct Case {
    std::function<void(Animator&)> ask;
    const char* warning;
  } cases[] = {
      {[](Animator& a) { a.SetBoolParameter("isGone", true); }, "has no parameter \"isGone\""},
      {[](Animator& a) { a.FireTrigger("Nope"); }, "has no parameter \"Nope\""},
      {[](Animator& a) { a.SetFloatParameter("Nope", 1); }, "has no parameter \"Nope\""},
      {[](Animator& a) { (void)a.IntParameter("Nope"); }, "has no parameter \"Nope\""},
      {[](Animator& a) { a.SetBoolParameter("Go", true); }, "parameter \"Go\" is a trigger, not a bool"},
      {[](Animator& a) { a.FireTrigger("On"); }, "parameter \"On\" is a bool, not a trigger"},
      {[](Animator& a) { a.SetIntParameter("Heat", 2); }, "parameter \"Heat\" is a float, not an int"},
      {[](Animator& a) { a.SetFloatParameter("Level", 2); }, "parameter \"Level\" is an int, not a float"},
  };
  for (const auto& c : cases) {
    int had = linesWith(c.warning, LogLevel::Warning);
    c.ask(anim());
    EXPECT_EQ(linesWith(c.warning, LogLevel::Warning), had + 1) << c.warning;
    EXPECT_EQ(anim().parameterValues().values, before) << c.warning;
  }
  EXPECT_EQ(linesWith("[anim] Animator on \"Rig\": controller \"Test/Switch\" has no parameter \"isGone\"",
                      LogLevel::Warning),
            1);
  engine->frame();
  EXPECT_EQ(anim().currentStateName(), "Idle");
}

TEST_F(AnimatorTransitions, ScenarioReadsAndWritesStateAndParameters) {
  const TypeInfo* t = Registry::global().find("Animator");
  ASSERT_NE(t, nullptr);
  LoadContext ctx{engine.get(), "scenario", &obj("Rig")};
  ASSERT_TRUE(t->field("parameters")->set(anim(), json{{"Go", true}, {"Level", 4}, {"Heat", 0.5}}, ctx).ok());
  EXPECT_EQ(t->field("parameters")->get(anim()),
            (json{{"Go", true}, {"On", false}, {"Dead", false}, {"Level", 4}, {"Heat", 0.5}}));
  engine->frame();
  EXPECT_EQ(t->field("state")->get(anim()), "Moving");
  ASSERT_TRUE(t->field("state")->set(anim(), "Hot", ctx).ok());
  EXPECT_EQ(anim().currentStateName(), "Hot");
  EXPECT_EQ(t->field("controller")->get(anim()), "Test/Switch");
  // A value of the wrong kind is refused with a warning.
  ASSERT_TRUE(t->field("parameters")->set(anim(), json{{"Level", "four"}}, ctx).ok());
  EXPECT_EQ(anim().IntParameter("Level"), 4);
  EXPECT_EQ(linesWith("does not fit the int \"Level\"", LogLevel::Warning), 1);
}

TEST_F(AnimatorTransitions, ReactivationReplaysTheEntryStateKeepingParameters) {
  anim().SetBoolParameter("On", true);
  engine->frame();
  ASSERT_EQ(anim().currentStateName(), "Lit");
  obj("Rig").setActive(false);
  obj("Rig").setActive(true);
  EXPECT_EQ(anim().currentStateName(), "Idle");
  EXPECT_TRUE(anim().BoolParameter("On"));
  engine->frame();
  EXPECT_EQ(anim().currentStateName(), "Lit");
}

// ---------------------------------------------------------------- idle animators

class AnimatorIdle : public AnimFixture {};

// An animator may sleep once its clip has nothing more to change and its ways out wait on
// parameters alone. A way out on time alone, a looping clip or a state whose first frame has not
// yet played keeps it awake.
TEST_F(AnimatorIdle, LeavesTheFrameWalkWhenItsStateHasNothingLeft) {
  struct Case {
    const char* what;
    const char* controller;
    const char* state;
    int frames;
    bool idle;
  } cases[] = {
      {"no clip, its ways out waiting on parameters", "Test/Switch", "Idle", 2, true},
      {"a way out on the clip's time alone", "Test/Switch", "Timed", 2, false},
      {"an empty clip, its way out waiting on a trigger", "Test/Switch", "TimedGate", 2, true},
      {"the state just entered", "Test/Switch", "Dead", 0, false},
      {"a clip still playing", "Test/Tracks", "Show", 32, false},
      {"a clip played to its end", "Test/Tracks", "Show", 70, true},
      {"a looping clip", "Test/Tracks", "Calm", 70, false},
      {"looping events", "Test/Events", "Loop", 70, false},
  };
  // At 64 frames a second, 32 frames are half a second, with Show still moving, and 70 are a
  // little over one second, enough for Show to end but not for a looping clip to run out.
  for (const auto& c : cases) {
    loadRig(c.controller);
    anim().Play(c.state);
    frames(c.frames);
    EXPECT_EQ(anim().frameIdle(), c.idle) << c.what;
  }
  loadRig("Test/Switch");
  anim().setController("");
  engine->frame();
  EXPECT_TRUE(anim().frameIdle()) << "no controller";
}

TEST_F(AnimatorIdle, WokenByWhatCanGiveItWork) {
  struct Case {
    const char* what;
    std::function<void(Animator&)> act;
    const char* state;
  } cases[] = {
      {"a trigger", [](Animator& a) { a.FireTrigger("Go"); }, "Moving"},
      {"a bool", [](Animator& a) { a.SetBoolParameter("On", true); }, "Lit"},
      {"an int", [](Animator& a) { a.SetIntParameter("Level", 3); }, "High"},
      {"a float", [](Animator& a) { a.SetFloatParameter("Heat", 0.75f); }, "Hot"},
      {"Play", [](Animator& a) { a.Play("Timed"); }, "Timed"},
      {"a new controller", [](Animator& a) { a.setController("Test/Tracks"); }, "Show"},
      {"switched off and on",
       [](Animator& a) {
         a.object().setActive(false);
         a.object().setActive(true);
       },
       "Idle"},
  };
  for (const auto& c : cases) {
    loadRig("Test/Switch");
    frames(2);
    ASSERT_TRUE(anim().frameIdle()) << c.what;
    c.act(anim());
    EXPECT_FALSE(anim().frameIdle()) << c.what;
    engine->frame();
    EXPECT_EQ(anim().currentStateName(), c.state) << c.what;
  }
}

// Asleep, a state's time still runs on with the game's clock, so that an exit time counts it on waking.
TEST_F(AnimatorIdle, TimeRunsOnWhileAsleep) {
  loadRig("Test/Switch");
  anim().Play("TimedGate");  // an empty clip of 1 s, out on Go after half of it
  frames(17);                // the first frame plays time 0
  ASSERT_TRUE(anim().frameIdle());
  EXPECT_FLOAT_EQ(anim().stateTime(), 0.25f);
  engine->time().setTimeScale(0.5f);
  frames(31);
  EXPECT_FLOAT_EQ(anim().normalizedTime(), 0.25f + 31 / 128.0f);
  anim().FireTrigger("Go");
  engine->frame();  // just short of half the clip at this frame's start: not yet out
  EXPECT_EQ(anim().currentStateName(), "TimedGate");
  engine->frame();
  EXPECT_EQ(anim().currentStateName(), "Idle");
}

// ---------------------------------------------------------------- controllers by path

class AnimatorControllers : public AnimFixture {};

TEST_F(AnimatorControllers, MissingPathLeavesNoControllerWithAWarning) {
  loadRig("Test/Switch");
  anim().FireTrigger("Go");
  anim().setController("Animations/Player/CubePlayer/CubePlayerAnimController");  // not in the test assets
  EXPECT_EQ(anim().controller(), nullptr);
  EXPECT_EQ(anim().currentStateName(), "");
  EXPECT_EQ(linesWith("no animation controller at \"" + fixturePath("anim") +
                          "/resources/Animations/Player/CubePlayer/CubePlayerAnimController.json\"",
                      LogLevel::Warning),
            1);
  // Without a controller the game's calls change nothing and only warn.
  anim().FireTrigger("Go");
  anim().Play("Idle");
  EXPECT_FALSE(anim().BoolParameter("Go"));
  frames(2);
  EXPECT_EQ(linesWith("no controller, so no parameter \"Go\"", LogLevel::Warning), 2);
  EXPECT_EQ(linesWith("no controller, so no state \"Idle\"", LogLevel::Warning), 1);
  EXPECT_EQ(linesWith("", LogLevel::Error), 0);
}

TEST_F(AnimatorControllers, BrokenOrUnsafePathsLeaveNoController) {
  loadRig("Test/Switch");
  anim().setController("Test/Broken");
  EXPECT_EQ(anim().controller(), nullptr);
  // A file that exists but cannot be read as JSON is logged as an error; a missing file or a badly
  // formed path is only a warning.
  EXPECT_EQ(linesWith("resources/Test/Broken.json: not valid JSON", LogLevel::Error), 1);
  for (const char* path : {"../anim/resources/Test/Switch", "/etc/passwd", "Test//Switch"}) {
    // A working controller goes back in before each bad path, so the null below shows that the bad
    // path removed it and was not left over from the path before.
    anim().setController("Test/Switch");
    anim().setController(path);
    EXPECT_EQ(anim().controller(), nullptr) << path;
    EXPECT_EQ(linesWith(std::string("bad resource path \"") + path + "\"", LogLevel::Warning), 1) << path;
  }
}

TEST_F(AnimatorControllers, NewControllerStartsAtEntryWithDefaults) {
  loadRig("Test/Switch");
  anim().SetFloatParameter("Heat", 0.9f);
  engine->frame();
  ASSERT_EQ(anim().currentStateName(), "Hot");
  anim().setController("Test/Switch");
  EXPECT_EQ(anim().currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(anim().FloatParameter("Heat"), 0.25f);
  anim().setController("Test/Tracks");
  EXPECT_EQ(anim().currentStateName(), "Show");
  EXPECT_FALSE(anim().hasParameter("Heat"));
  EXPECT_TRUE(anim().hasParameter("Calm"));
}

TEST_F(AnimatorControllers, SceneWithAMissingControllerDoesNotLoad) {
  TempDir d;
  std::string file = d.str() + "/scene.json";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the engine reads it.
  std::ofstream(file) << R"({"objects": [{"name": "Rig", "components": [
    {"type": "Animator", "controller": "Test/Nothing"}]}]})";
  // Stricter than setController, which only warns: a controller missing from a scene file fails
  // the whole load. The error must name the scene file, the field and the file that was looked
  // for.
  Status s = engine->loadSceneFileNow(file);
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find(file), std::string::npos) << s.error();
  EXPECT_NE(s.error().find("Animator.controller"), std::string::npos) << s.error();
  EXPECT_NE(s.error().find("resources/Test/Nothing.json: no such animation controller"), std::string::npos)
      << s.error();
}

// ---------------------------------------------------------------- tracks

class AnimatorTracks : public AnimFixture {
 protected:
  void SetUp() override { loadRig("Test/Tracks"); }
  Object& lamp() { return obj("Rig/Lamp"); }
  MeshRenderer& body() { return *obj("Rig/Body").getComponent<MeshRenderer>(); }
};

TEST_F(AnimatorTracks, EveryPropertyFollowsItsKeys) {
  // The scene's first frame played the state at time 0.
  EXPECT_TRUE(lamp().active());
  EXPECT_EQ(lamp().localPosition(), Vec3(0));
  EXPECT_EQ(body().color(), (Color{1, 0, 0, 1}));
  EXPECT_TRUE(body().hasOwnMaterial());

  frames(32);  // 0.5 s
  EXPECT_FALSE(lamp().active());
  EXPECT_FLOAT_EQ(lamp().localPosition().y, 1);
  EXPECT_EQ(lamp().localScale(), Vec3(3));  // stepped
  EXPECT_NEAR(eulerDegrees(lamp().localRotation()).z, 45, 1e-3f);
  EXPECT_NEAR(body().color().r, 0.5f, 1e-6f);
  EXPECT_NEAR(body().color().b, 0.5f, 1e-6f);
  EXPECT_NEAR(body().color().a, 0.5f, 1e-6f);  // the alpha track, after the colour track

  frames(64);  // past the end: the last keys hold
  EXPECT_FLOAT_EQ(lamp().localPosition().y, 2);
  EXPECT_EQ(body().color(), (Color{0, 0, 1, 0}));
}

TEST_F(AnimatorTracks, StateSpeedAndAnimatorTimeModes) {
  struct Case {
    const char* what;
    const char* state;
    bool unscaled;
    float timeScale;
    float y;  // lamp height after 0.25 s of real time
  } cases[] = {
      {"normal", "Show", false, 1, 0.5f},
      {"state speed 2", "Fast", false, 1, 1},
      {"slow motion", "Show", false, 0.5f, 0.25f},
      {"slow motion, unscaled", "Show", true, 0.5f, 0.5f},
  };
  // Show climbs 2 units a second. After 0.25 s that gives 0.5, and 1 at state speed 2. With the
  // game at half speed only 0.125 s pass, giving 0.25, unless the animator runs on unscaled time
  // and reaches 0.5 again.
  for (const auto& c : cases) {
    anim().unscaledTime = c.unscaled;
    engine->time().setTimeScale(c.timeScale);
    anim().Play(c.state);
    frames(17);  // the first frame plays time 0
    EXPECT_FLOAT_EQ(lamp().localPosition().y, c.y) << c.what;
  }
}

TEST_F(AnimatorTracks, LeavingAStatePutsWhatItDroveBackToRest) {
  frames(40);
  ASSERT_FALSE(lamp().active());
  anim().FireTrigger("Calm");
  engine->frame();
  ASSERT_EQ(anim().currentStateName(), "Calm");
  EXPECT_TRUE(lamp().active());             // rest: active, as in the scene
  EXPECT_EQ(lamp().localScale(), Vec3(1));  // rest
  EXPECT_EQ(lamp().localRotation(), Quat(1, 0, 0, 0));
  EXPECT_EQ(body().color(), Color{});                // rest: the renderer's white
  EXPECT_EQ(lamp().localPosition(), Vec3(5, 0, 0));  // Calm's own track
}

// The Show clip switches Lamp off at 0.5 s; Lamp's own hook then jumps to Calm, whose position must stand.
TEST_F(AnimatorTracks, AStateChangeWhileApplyingDropsTheRestOfTheOldClip) {
  lamp().addComponent<CalmWhenOff>();
  // The 32nd frame reaches 0.5 s. Carrying on with Show's tracks after the jump would leave the
  // scale at 3 and put Show's height over Calm's position.
  frames(32);
  EXPECT_EQ(anim().currentStateName(), "Calm");
  EXPECT_EQ(lamp().localPosition(), Vec3(5, 0, 0));
  EXPECT_EQ(lamp().localScale(), Vec3(1));
}

TEST_F(AnimatorTracks, MissingTargetsWarnOnceAndTheRestStillPlays) {
  anim().Play("Ghost");
  // Five frames apply the clip five times, yet each fault may be logged only once.
  frames(5);
  EXPECT_EQ(linesWith("animates \"Nowhere\", which does not exist", LogLevel::Warning), 1);
  EXPECT_EQ(linesWith("animates the alpha of \"Rig/Lamp\", which has nothing coloured", LogLevel::Warning),
            1);
  EXPECT_EQ(linesWith("", LogLevel::Error), 0);
}

// ---------------------------------------------------------------- events

class AnimatorEvents : public AnimFixture {
 protected:
  void SetUp() override { loadRig("Test/Events"); }
  // A reference to the probe's live list, so clearing it clears the record. It needs the Rig and
  // its probe to exist still.
  std::vector<EventProbe::Call>& calls() { return obj("Rig").getComponent<EventProbe>()->calls; }
};

TEST_F(AnimatorEvents, FireAtTheirFrameAndAgainEachLoop) {
  // The looping clip of 0.5 s: note 1 at 0 s, note 2 at 0.25 s, then again every 0.5 s.
  uint64_t start = engine->time().frameCount();  // the scene's first frame played time 0
  frames(64);
  std::vector<std::pair<int, uint64_t>> got;
  for (auto& c : calls()) got.push_back({c.arg, c.frame - start});
  // A loop of 0.5 s is 32 frames, with note 2 coming 16 frames after note 1. Frame 64 is itself
  // the start of a loop, which adds the fifth call.
  std::vector<std::pair<int, uint64_t>> want = {{1, 0}, {2, 16}, {1, 32}, {2, 48}, {1, 64}};
  EXPECT_EQ(got, want);
}

TEST_F(AnimatorEvents, AStateChangeInAnEventStopsTheRestOfTheOldState) {
  anim().FireTrigger("Stop");
  engine->frame();
  ASSERT_EQ(anim().currentStateName(), "Once");
  calls().clear();
  frames(32);  // 0.5 s into Once: its first event jumps to Loop, so its note 9 never comes
  EXPECT_EQ(anim().currentStateName(), "Loop");
  EXPECT_TRUE(calls().empty());
  engine->frame();
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].arg, 1);
}

TEST_F(AnimatorEvents, AnEventMayRemoveItsOwnObject) {
  // The event removes the object that holds the animator while the animator is still firing
  // events, so nothing after the call may rely on that object.
  anim().Play("Remove");
  frames(8);
  EXPECT_EQ(engine->resolvePath("Rig"), nullptr);
  EXPECT_EQ(linesWith("", LogLevel::Error), 0);
}

TEST_F(AnimatorEvents, BrokenCallsWarnAndTheOthersStillRun) {
  anim().Play("Broken");
  calls().clear();
  engine->frame();
  // A name with a dot gives the component and then its operation; a name without one is looked for
  // among the object's components. The two fail with different messages.
  EXPECT_EQ(linesWith("event \"Missing.Op\" of clip \"Broken\": no Missing on \"Rig\"", LogLevel::Warning),
            1);
  EXPECT_EQ(linesWith("event \"NoSuchOperation\" of clip \"Broken\": no component has the operation",
                      LogLevel::Warning),
            1);
  // The good event of the same clip still runs, so a failed call does not end the round of events.
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].arg, 3);
}

}  // namespace
}  // namespace bf::test
