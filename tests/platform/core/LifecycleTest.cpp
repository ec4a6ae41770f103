// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>

#include "CoreFixture.h"

namespace bf::test {

using ::testing::ElementsAre;

class CoreLifecycle : public CoreFixture {};

TEST_F(CoreLifecycle, CreationInSceneOrderThenEnablingThenFirstActivationOnTheFirstFrame) {
  ASSERT_TRUE(engine->loadSceneNow("Main").ok());
  // Every object is created, inactive ones too, parents before children; only active ones are enabled.
  EXPECT_THAT(calls(), ElementsAre("A:create", "B:create", "Deep:create", "C:create", "Crate:create",
                                   "Lid:create", "A:enabled", "B:enabled", "Deep:enabled", "Crate:enabled"));
  Recorder::recordSteps = true;
  engine->frame();
  // The first frame: no physics step reaches a component before its first activation.
  EXPECT_THAT(calls(), ElementsAre("A:first", "B:first", "Deep:first", "Crate:first", "A:frame", "B:frame",
                                   "Deep:frame", "Crate:frame"));
  engine->frame();
  engine->frame();
  auto later = calls();
  EXPECT_EQ(std::count(later.begin(), later.end(), "A:first"), 0);
  EXPECT_EQ(std::count(later.begin(), later.end(), "A:step"),
            2);  // three frames of 1/60 s hold two 0.02 s steps
}

TEST_F(CoreLifecycle, ActivationLaterGivesFirstActivationOnceAndDeactivationStopsCallbacks) {
  loadFixture("core/assets/scenes/Main.json");
  calls();
  obj("C").setActive(true);
  EXPECT_THAT(calls(), ElementsAre("C:enabled"));
  engine->frame();
  // Only C is listed: the other active objects had their first activation during loadFixture.
  EXPECT_THAT(calls(), ElementsAre("C:first"));
  obj("C").setActive(false);
  obj("C").setActive(true);
  engine->frame();
  EXPECT_THAT(calls(), ElementsAre("C:disabled", "C:enabled"));
  int framesBefore = rec("C").frames;
  obj("C").setActive(false);
  frames(3);
  EXPECT_EQ(rec("C").frames, framesBefore);
}

TEST_F(CoreLifecycle, ParentDeactivationReachesTheWholeSubtree) {
  loadFixture("core/assets/scenes/Main.json");
  calls();
  obj("A").setActive(false);
  EXPECT_THAT(calls(), ElementsAre("A:disabled", "B:disabled", "Deep:disabled"));
  EXPECT_TRUE(obj("A/B").active());
  EXPECT_FALSE(obj("A/B").activeInTree());
}

TEST_F(CoreLifecycle, RemovedObjectsReadAsEmptyAndGetNoMoreCallbacks) {
  loadFixture("core/assets/scenes/Main.json");
  Ref<Recorder> b = &rec("A/B");
  Ref<Object> deep = &obj("A/B/Deep");
  calls();
  engine->remove(obj("A/B"));
  EXPECT_THAT(calls(), ElementsAre("Deep:disabled", "Deep:removed", "B:disabled", "B:removed"));
  EXPECT_FALSE(b);
  EXPECT_FALSE(deep);
  EXPECT_THROW(b->Bump(), EmptyRefError);
  EXPECT_EQ(obj("A").child("B"), nullptr);
  // Before the frame frees them, removed objects are already out of every look-up, inactive ones included.
  EXPECT_EQ(obj("A").findAllInSubtree<Recorder>(true).size(), 1u);
  Recorder::recordSteps = true;
  engine->frame();
  auto after = calls();
  EXPECT_THAT(after, ::testing::Not(::testing::Contains("B:frame")));
  EXPECT_EQ(obj("A").children().size(), 0u);  // freed at the frame's purge point
}

TEST_F(CoreLifecycle, AnEmptyHandleInACallbackIsLoggedAndTheFrameGoesOn) {
  loadFixture("core/assets/scenes/Main.json");
  rec("A").throwInFrame = true;
  int bFrames = rec("A/B").frames;
  engine->frame();
  EXPECT_EQ(rec("A/B").frames, bFrames + 1);
  auto lines = engine->log().captured();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().level, LogLevel::Error);
  EXPECT_THAT(lines.back().text,
              ::testing::HasSubstr("[core] Recorder.onFrame on \"A\": use of an empty reference"));
}

TEST_F(CoreLifecycle, DelayedRemovalCountsGameTime) {
  loadFixture("core/assets/scenes/Main.json");
  // The delay is in scaled time: 1.9 s at half speed is 0.95 s, short of the 1 s asked for, and
  // 2.1 s is 1.05 s, past it.
  engine->time().setTimeScale(0.5f);
  Ref<Object> b = &obj("A/B");
  engine->remove(*b, 1.0f);
  simulate(1.9f);  // 0.95 s of game time
  EXPECT_TRUE(b);
  simulate(0.2f);
  EXPECT_FALSE(b);
}

TEST_F(CoreLifecycle, TemplateCopiesAreCreatedAtOnceAtTheTopLevel) {
  loadFixture("core/assets/scenes/Main.json");
  calls();
  Object* copy = engine->spawn("Crate", Vec3(1, 2, 3));
  ASSERT_NE(copy, nullptr);
  EXPECT_THAT(calls(), ElementsAre("Crate:create", "Lid:create", "Crate:enabled", "Lid:enabled"));
  EXPECT_EQ(copy->parent(), nullptr);
  EXPECT_EQ(copy->position(), Vec3(1, 2, 3));
  EXPECT_EQ(copy->getComponent<Recorder>()->target.get(), copy->child("Lid"));
  EXPECT_EQ(engine->spawn("NoSuchTemplate", Vec3(0)), nullptr);
  EXPECT_THAT(engine->log().captured().back().text, ::testing::HasSubstr("NoSuchTemplate"));
}

TEST_F(CoreLifecycle, ComponentsAddedInCodeAreCreatedAtOnce) {
  loadFixture("core/assets/scenes/Main.json");
  calls();
  Object& o = engine->createObject("Made");
  auto& r = o.addComponent<Recorder>();
  r.label = "late";  // set after creation: the note above already used the empty label
  EXPECT_THAT(calls(), ElementsAre(":create", ":enabled"));
  // First activation still waits for the next frame, and by then the label is set.
  engine->frame();
  EXPECT_THAT(calls(), ElementsAre("late:first"));
}

}  // namespace bf::test
