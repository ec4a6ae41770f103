// SPDX-License-Identifier: GPL-3.0-or-later
// The title screen: what a tap does in each of the four states of its flags, clicks and held touches, the
// submit key, and the sounds its animation events play.
#include <gtest/gtest.h>

#include "../platform/audio/FakeOutput.h"
#include "ScreensFixture.h"
#include "platform/audio/AudioSystem.h"
#include "screens/TitleScreen.h"

namespace bf::test {
namespace {

class Title : public ScreensFixture {
 protected:
  void load(bool allowSkip) {
    loadJson(std::string(R"({"objects": [{"name": "Title", "components": [
      {"type": "Animator", "controller": "Test/Menu"}, {"type": "AudioSource", "loop": true},
      {"type": "TitleScreen", "Static": "tone_half", "CanCrack": "tone_half", "Ahhh": "tone_half",
       "SFXBackGround": "tone_half", "LoFi": "tone_long", "Laugh": "tone_long", "Twinkle": "tone_half",
       "AllowSkip": )") +
             (allowSkip ? "true" : "false") + R"(, "AllowContinue": true}]}]})");
  }
  TitleScreen& title() { return *obj("Title").getComponent<TitleScreen>(); }
  // One frame with this input; everything is let go again before the next.
  void frameWith(int touches, bool mouseDown, bool enter = false) {
    Input& in = engine->input();
    in.beginFrame();
    in.setTouches(touches);
    in.setPointerButton(mouseDown);
    in.setKey("Enter", enter);
    engine->frame();
  }
  void idleFrame() { frameWith(0, false); }
  void click() {
    frameWith(0, true);
    idleFrame();
  }
};

TEST_F(Title, FirstActivationClearsContinueAndKeepsTheScenesSkip) {
  load(false);
  EXPECT_FALSE(title().AllowContinue) << "the scene set it true";
  EXPECT_FALSE(title().AllowSkip);
  load(true);
  EXPECT_TRUE(title().AllowSkip);
}

// Each row: the flags when the tap comes, and what one click leaves behind.
TEST_F(Title, AClickInEachStateOfTheFlags) {
  const struct {
    const char* state;
    bool skip, cont;
    bool leaves;
    const char* animation;
  } cases[] = {
      {"intro", false, false, false, "Intro"},
      {"skippable", true, false, false, "Title_Idle"},
      {"skippable and continuable", true, true, false, "Title_Idle"},
      {"end", false, true, true, "Intro"},
  };
  for (const auto& c : cases) {
    load(false);
    idleFrame();  // the last case's button is let go
    title().AllowSkip = c.skip;
    title().AllowContinue = c.cont;
    frameWith(0, true);
    // With both flags set the skip wins: this tap stays on the scene.
    EXPECT_EQ(sceneName(), c.leaves ? "MainMenu" : "Inline") << c.state;
    // The checks below read the Title of the inline scene, which leaving has replaced.
    if (c.leaves) continue;
    EXPECT_EQ(anim("Title").currentStateName(), c.animation) << c.state;
    EXPECT_FALSE(title().AllowSkip) << c.state;
    // A skip clears AllowSkip and turns AllowContinue on, whatever it was before; with neither
    // flag set, both stay false.
    EXPECT_EQ(title().AllowContinue, c.skip || c.cont) << c.state;
  }
}

TEST_F(Title, AClickSkipsButDoesNotLeaveAndASecondClickLeaves) {
  load(true);
  click();
  EXPECT_EQ(sceneName(), "Inline");
  EXPECT_EQ(anim("Title").currentStateName(), "Title_Idle");
  frameWith(0, true);
  EXPECT_EQ(sceneName(), "MainMenu");
}

TEST_F(Title, AHeldMouseButtonCountsOnlyInTheFrameItGoesDown) {
  load(true);
  frameWith(0, true);
  frameWith(0, true);
  frameWith(0, true);
  EXPECT_EQ(sceneName(), "Inline");
  EXPECT_TRUE(title().AllowContinue);
}

TEST_F(Title, ATouchHeldOverTwoFramesSkipsThenLeaves) {
  load(true);
  frameWith(1, false);
  EXPECT_EQ(sceneName(), "Inline");
  EXPECT_EQ(anim("Title").currentStateName(), "Title_Idle");
  // The same touch counts again in its second frame, unlike the mouse button or the key, so
  // holding it is enough to leave.
  frameWith(1, false);
  EXPECT_EQ(sceneName(), "MainMenu");
}

TEST_F(Title, TheSubmitKeyIsATapForKeyboardsAndGamepads) {
  load(true);
  frameWith(0, false, true);
  EXPECT_EQ(anim("Title").currentStateName(), "Title_Idle");
  frameWith(0, false, true);  // still held: no new press
  EXPECT_EQ(sceneName(), "Inline");
  idleFrame();
  frameWith(0, false, true);
  EXPECT_EQ(sceneName(), "MainMenu");
}

TEST_F(Title, TheEventOperationsSetTheFlagsAndTheTrigger) {
  load(false);
  call("Title", "TitleScreen.SetSkipTrue");
  call("Title", "TitleScreen.SetTrue");
  EXPECT_TRUE(title().AllowSkip);
  EXPECT_TRUE(title().AllowContinue);
  call("Title", "TitleScreen.Next");
  EXPECT_EQ(param("Title", "EndofTitle"), true);
}

TEST_F(Title, EachSoundOperationPlaysItsClip) {
  load(false);
  auto& audio = engine->system<AudioSystem>();
  audio.takeRecord();
  for (const char* op : {"PlayStatic", "PlayCanCrack", "PlayAhhh", "PlaySFXBackGround", "PlayLaugh",
                         "PlayTwinkle", "PlayLoFi"})
    call("Title", std::string("TitleScreen.") + op);
  auto rec = audio.takeRecord();
  ASSERT_EQ(rec.size(), 7u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(rec[i].how, SoundHow::OneShot) << i;
  EXPECT_EQ(rec[4].clip, "tone_long");
  EXPECT_EQ(rec[6].clip, "tone_long");
  EXPECT_EQ(rec[6].how, SoundHow::Play);
}

TEST_F(Title, LoFiTwiceRestartsTheMusicAndLaughTwiceOverlaps) {
  load(false);
  // The audio system takes ownership of the output, so the log is shared and stays readable here.
  auto calls = std::make_shared<FakeOutput::Calls>();
  engine->system<AudioSystem>().setOutput(std::make_unique<FakeOutput>(calls));
  title().PlayLoFi();
  title().PlayLoFi();
  title().PlayLaugh();
  title().PlayLaugh();
  // The second PlayLoFi stops sound 1 before sound 2 starts; the laughs, 3 and 4, stop nothing and
  // do not loop, although the source is set to.
  EXPECT_EQ(calls->log, (std::vector<std::string>{"play 1 tone_long loop", "stop 1", "play 2 tone_long loop",
                                                  "play 3 tone_long", "play 4 tone_long"}));
}

}  // namespace
}  // namespace bf::test
