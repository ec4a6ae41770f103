// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "FakeOutput.h"

namespace bf::test {
namespace {

class AudioSources : public AudioFixture {
 protected:
  void SetUp() override { loadFixture("audio/speakers.json"); }
  // Replaces the output with a fake and returns its call list.
  std::shared_ptr<FakeOutput::Calls> fake() {
    auto calls = std::make_shared<FakeOutput::Calls>();
    audio().setOutput(std::make_unique<FakeOutput>(calls));
    return calls;
  }
  AudioSource& sfx() { return source("GameManagers/SFXManager"); }
  AudioSource& music() { return source("GameManagers/MusicManager"); }
};

TEST_F(AudioSources, RecordsWhatPlayedOnWhichSourceHowAndWhen) {
  auto opening = audio().takeRecord();
  ASSERT_EQ(opening.size(), 1u);  // "Title" plays on awake
  EXPECT_EQ(opening[0].source, "Title");
  EXPECT_EQ(opening[0].clip, "tone_long");
  EXPECT_EQ(opening[0].how, SoundHow::Play);
  EXPECT_EQ(opening[0].frame, engine->time().frameCount());

  frames(2);
  const uint64_t f = engine->time().frameCount();
  const float t = float(engine->time().time());
  sfx().Play();
  frames(3);
  sfx().PlayOnceOver(clip("tone_long"));
  music().Play();
  frames(1);
  sfx().Stop();

  struct Expect {
    uint64_t frame;
    const char* source;
    const char* clip;
    SoundHow how;
  } expected[] = {
      {f, "GameManagers/SFXManager", "tone_half", SoundHow::Play},
      {f + 3, "GameManagers/SFXManager", "tone_long", SoundHow::OneShot},
      {f + 3, "GameManagers/MusicManager", "loop_one", SoundHow::Play},
      {f + 4, "GameManagers/SFXManager", "tone_half", SoundHow::Stop},
  };
  auto rec = audio().takeRecord();
  ASSERT_EQ(rec.size(), std::size(expected));
  for (size_t i = 0; i < rec.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rec[i].frame, expected[i].frame);
    EXPECT_EQ(rec[i].source, expected[i].source);
    EXPECT_EQ(rec[i].clip, expected[i].clip);
    EXPECT_EQ(rec[i].how, expected[i].how);
  }
  EXPECT_FLOAT_EQ(rec[0].time, t);
  EXPECT_NEAR(rec[3].time, t + 4.0f / 60, 1e-5);
  EXPECT_TRUE(audio().takeRecord().empty());
}

// A one-shot is laid over the source's clip: it neither replaces the clip nor stops it, and a new Play of the
// clip restarts only the clip.
TEST_F(AudioSources, OneShotPlaysOverWhateverPlays) {
  auto calls = fake();
  sfx().Play();
  sfx().PlayOnceOver(clip("tone_long"));
  sfx().PlayOnceOver(clip("tone_long"));
  EXPECT_EQ(sfx().clip.name(), "tone_half");
  sfx().Play();
  EXPECT_EQ(calls->log, (std::vector<std::string>{"play 1 tone_half", "play 2 tone_long", "play 3 tone_long",
                                                  "stop 1", "play 4 tone_half"}));
}

TEST_F(AudioSources, OneShotKeepsTheSourcePlayingAfterTheClipEnds) {
  sfx().Play();                           // 0.5 s
  sfx().PlayOnceOver(clip("tone_long"));  // 2 s
  simulate(0.6f);
  EXPECT_TRUE(sfx().playing());
  simulate(1.5f);
  EXPECT_FALSE(sfx().playing());
}

// Is-playing follows the clock as a device would: true while the clip lasts, not stretched by slow motion,
// and for ever on a loop.
TEST_F(AudioSources, IsPlayingEndsWhenTheClipEnds) {
  struct Case {
    const char* what;
    const char* clip;
    bool loop;
    float timeScale;
    float stillPlayingAt, endedAt;  // seconds after Play; 0: never ends
  } cases[] = {
      {"a clip plays to its end", "tone_half", false, 1, 0.45f, 0.55f},
      {"slow motion does not stretch it", "tone_half", false, 0.05f, 0.45f, 0.55f},
      {"a looping source plays on", "tone_half", true, 1, 3.0f, 0},
      {"a stereo loop plays on", "loop_one", true, 1, 3.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& s = source("Silent");
    s.clip = clip(c.clip);
    s.loop = c.loop;
    engine->time().setTimeScale(c.timeScale);
    frames(1);
    s.Play();
    EXPECT_TRUE(s.playing());
    simulate(c.stillPlayingAt);
    EXPECT_TRUE(s.playing());
    if (c.endedAt > 0) {
      simulate(c.endedAt - c.stillPlayingAt);
      EXPECT_FALSE(s.playing());
    }
    s.Stop();
  }
}

TEST_F(AudioSources, PlayAgainRestartsTheClip) {
  sfx().Play();
  simulate(0.3f);
  sfx().Play();
  simulate(0.4f);  // 0.7 s after the first start: only a restarted clip is still going
  EXPECT_TRUE(sfx().playing());
  simulate(0.2f);
  EXPECT_FALSE(sfx().playing());
}

TEST_F(AudioSources, StopEndsTheClipAndEveryOneShotAndIsRecordedOnlyWhenSomethingPlayed) {
  audio().takeRecord();
  sfx().Stop();
  EXPECT_TRUE(audio().takeRecord().empty());

  sfx().Play();
  sfx().PlayOnceOver(clip("tone_long"));
  sfx().Stop();
  EXPECT_FALSE(sfx().playing());
  auto rec = audio().takeRecord();
  ASSERT_EQ(rec.size(), 3u);
  EXPECT_EQ(rec[2].how, SoundHow::Stop);
  frames(1);
  EXPECT_FALSE(sfx().playing());
}

TEST_F(AudioSources, AnInactiveSourceIsSilentAndRefusesToPlay) {
  auto calls = fake();
  music().Play();
  obj("GameManagers").setActive(false);
  EXPECT_FALSE(music().playing());
  EXPECT_EQ(calls->log.back(), "stop 1");
  EXPECT_EQ(audio().takeRecord().back().how, SoundHow::Stop);

  music().Play();
  music().PlayOnceOver(clip("tone_half"));
  EXPECT_TRUE(logged("[audio] GameManagers/MusicManager: cannot Play while the source is inactive"));
  EXPECT_TRUE(logged("[audio] GameManagers/MusicManager: cannot PlayOnceOver while the source is inactive"));
  EXPECT_TRUE(audio().takeRecord().empty());

  source("Silent").Play();
  EXPECT_TRUE(logged("[audio] Silent: Play with no clip"));
  EXPECT_FALSE(source("Silent").playing());
}

TEST_F(AudioSources, ARemovedSourceStopsItsSounds) {
  auto calls = fake();
  source("Title").Play();
  engine->remove(obj("Title"));
  EXPECT_EQ(calls->log.back(), "stop 1");
  frames(1);
  EXPECT_EQ(calls->log.size(), 2u);
}

// Voice gain = source volume × one-shot scale × the group's gain × Master's; mixer and volume changes reach
// sounds that are already playing.
TEST_F(AudioSources, GainsFollowTheMixerAndTheSourceVolume) {
  auto calls = fake();
  music().Play();                               // voice 1: Music, volume 0.5
  sfx().Play();                                 // voice 2: SFX
  source("Title").Play();                       // voice 3: Master
  sfx().PlayOnceOver(clip("tone_long"), 0.5f);  // voice 4: SFX at half
  auto gains = [&] {
    return std::vector<float>{calls->gain[1], calls->gain[2], calls->gain[3], calls->gain[4]};
  };
  auto near = [](std::vector<float> a, std::vector<float> b) {
    for (size_t i = 0; i < a.size(); ++i)
      if (std::abs(a[i] - b[i]) > 1e-4f) return false;
    return true;
  };
  EXPECT_PRED2(near, gains(), (std::vector<float>{0.5f, 1, 1, 0.5f}));
  mixer().SetFloat("BackgroundVol", -6.0206f);
  EXPECT_PRED2(near, gains(), (std::vector<float>{0.25f, 1, 1, 0.5f}));
  mixer().SetFloat("SFXVol", -20);
  EXPECT_PRED2(near, gains(), (std::vector<float>{0.25f, 0.1f, 1, 0.05f}));
  mixer().SetFloat("MasterVol", -6.0206f);
  EXPECT_PRED2(near, gains(), (std::vector<float>{0.125f, 0.05f, 0.5f, 0.025f}));
  mixer().SetFloat("MasterVol", -80);
  EXPECT_PRED2(near, gains(), (std::vector<float>{0, 0, 0, 0}));
  mixer().SetFloat("MasterVol", 0);
  music().setVolume(2);  // clamped to 1
  EXPECT_FLOAT_EQ(music().volume(), 1);
  EXPECT_PRED2(near, gains(), (std::vector<float>{0.5f, 0.1f, 1, 0.05f}));
}

// A backend installed at start takes over; sounds of the old output stop, and a handle from before can never
// name a voice of the new one (the new output numbers its voices from 1 again).
TEST_F(AudioSources, ANewOutputTakesOver) {
  auto first = fake();
  music().Play();
  auto second = fake();
  EXPECT_EQ(first->log, (std::vector<std::string>{"play 1 loop_one loop", "stop 1"}));
  EXPECT_FALSE(music().playing());
  sfx().Play();
  EXPECT_EQ(second->log, (std::vector<std::string>{"play 1 tone_half"}));
  EXPECT_FALSE(music().playing());
  EXPECT_TRUE(sfx().playing());
}

}  // namespace
}  // namespace bf::test
