// SPDX-License-Identifier: GPL-3.0-or-later
// Sound through SDL2_mixer, on SDL's dummy driver (no sound card needed): voices, their handles, the 32
// channels and the fallback when the device cannot be opened.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/desktop/ModuleInterface.h"
#include "platform/desktop/SdlAudioOutput.h"

namespace bf {
namespace {

// A clip of the game's own (mono effects, stereo music), made: its voices start at once.
AudioClip clip(const std::string& name) {
  static Assets assets(BITFALL_ASSETS_DIR);
  auto c = AudioClip::load(assets, name);
  EXPECT_TRUE(c.ok()) << c.error();
  if (!c.ok()) return AudioClip();
  (void)c->samples();  // waits for it to be made
  return *c;
}

class SdlAudioOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    log.setConsole(false);
    out = SdlAudioOutput::open(desktopHost(), log);
    ASSERT_NE(out, nullptr);
  }
  Log log;
  std::unique_ptr<SdlAudioOutput> out;
};

TEST_F(SdlAudioOutputTest, VoicesPlayUntilStoppedAndHandlesAreNeverReused) {
  AudioClip mono = clip("ui_click"), stereo = clip("music_game_over");
  ASSERT_EQ(mono.channels(), 1);
  ASSERT_EQ(stereo.channels(), 2);
  VoiceId a = out->play(mono, true, 0.5f);
  VoiceId b = out->play(stereo, true, 2.0f);  // more than 1 plays as 1
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(out->playing(a));
  EXPECT_TRUE(out->playing(b));
  out->stop(a);
  EXPECT_FALSE(out->playing(a));
  EXPECT_TRUE(out->playing(b));
  // Stopping again and changing the gain of a voice that ended are harmless.
  out->stop(a);
  out->setGain(a, 1.0f);
  VoiceId c = out->play(mono, true, 1.0f);  // may take the channel `a` had
  EXPECT_NE(c, a);
  EXPECT_FALSE(out->playing(a));
  EXPECT_TRUE(out->playing(c));
}

TEST_F(SdlAudioOutputTest, ThirtyTwoChannelsThenNoFreeChannel) {
  AudioClip click = clip("ui_click");
  std::vector<VoiceId> voices;
  for (int i = 0; i < SdlAudioOutput::kChannels; ++i) {
    VoiceId v = out->play(click, true, 1.0f);
    ASSERT_NE(v, 0u) << "voice " << i;
    voices.push_back(v);
  }
  EXPECT_EQ(out->play(click, true, 1.0f), 0u);
  out->stop(voices[5]);
  EXPECT_NE(out->play(click, false, 1.0f), 0u);
}

// A clip still being made in the background does not hold the frame up: its voice counts as playing at once
// and starts at the first update that finds it ready; stopped before that, it never starts.
TEST_F(SdlAudioOutputTest, AClipStillBeingMadeStartsOnceReady) {
  Assets fresh(BITFALL_ASSETS_DIR);
  // Long pieces first, so that the background is busy when the last one is asked for.
  for (const char* name : {"music_run_1", "music_run_2", "music_run_3"})
    ASSERT_TRUE(AudioClip::load(fresh, name).ok());
  auto kept = AudioClip::load(fresh, "title_lofi"), dropped = AudioClip::load(fresh, "music_game_over");
  ASSERT_TRUE(kept.ok() && dropped.ok());
  bool wasPending = !kept->ready();
  VoiceId a = out->play(*kept, true, 1.0f), b = out->play(*dropped, true, 1.0f);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_TRUE(out->playing(a));
  EXPECT_TRUE(out->playing(b));
  out->stop(b);
  EXPECT_FALSE(out->playing(b));
  out->setGain(a, 0.5f);
  (void)kept->samples();
  (void)dropped->samples();
  EXPECT_TRUE(kept->ready());
  out->update();
  EXPECT_TRUE(out->playing(a)) << (wasPending ? "started once ready" : "started at once");
  EXPECT_FALSE(out->playing(b)) << "a voice stopped while waiting never starts";
  out->stop(a);
  EXPECT_FALSE(out->playing(a));
}

// A mono clip is widened for the device only while it plays: the copy goes once no voice plays it, and not
// while another voice of the same clip still does.
TEST_F(SdlAudioOutputTest, AMonoClipPlaysAgainAfterItsCopyWentAndSharesItWhilePlaying) {
  AudioClip click = clip("ui_click");
  VoiceId a = out->play(click, true, 1.0f), b = out->play(click, true, 1.0f);
  out->stop(a);
  out->update();
  EXPECT_TRUE(out->playing(b)) << "the voice still playing keeps its samples";
  out->stop(b);
  out->update();
  VoiceId c = out->play(click, true, 1.0f);
  ASSERT_NE(c, 0u);
  out->update();
  EXPECT_TRUE(out->playing(c));
}

TEST_F(SdlAudioOutputTest, NothingToPlay) {
  EXPECT_EQ(out->play(AudioClip(), false, 1.0f), 0u);
  EXPECT_FALSE(out->playing(0));
}

TEST(SdlAudioOutputFallback, NoDeviceMeansTheDummyDriverAndOneWarning) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Log log;
  log.setConsole(false);
  auto out = SdlAudioOutput::open(desktopHost(), log);
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(out->driver(), "dummy");
  auto lines = log.take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Warning);
  EXPECT_NE(lines[0].text.find("[desktop] no sound device"), std::string::npos) << lines[0].text;
  EXPECT_NE(out->play(clip("ui_click"), false, 1.0f), 0u) << "the dummy driver still takes voices";
}

}  // namespace
}  // namespace bf
