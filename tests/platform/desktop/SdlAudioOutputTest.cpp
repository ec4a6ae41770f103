// Sound through SDL2_mixer, on SDL's dummy driver (no sound card needed): voices, their handles, the 32
// channels and the fallback when the device cannot be opened.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/desktop/SdlAudioOutput.h"

namespace bf {
namespace {

// A clip of the game's own: mono effects, stereo music.
AudioClip clip(const std::string& name) {
  static Assets assets(BITFALL_ASSETS_DIR);
  auto c = AudioClip::load(assets, name);
  EXPECT_TRUE(c.ok()) << c.error();
  return c.ok() ? *c : AudioClip();
}

class SdlAudioOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    log.setConsole(false);
    out = SdlAudioOutput::open(log);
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
  EXPECT_TRUE(out->isPlaying(a));
  EXPECT_TRUE(out->isPlaying(b));
  out->stop(a);
  EXPECT_FALSE(out->isPlaying(a));
  EXPECT_TRUE(out->isPlaying(b));
  // Stopping again and changing the gain of a voice that ended are harmless.
  out->stop(a);
  out->setGain(a, 1.0f);
  VoiceId c = out->play(mono, true, 1.0f);  // may take the channel `a` had
  EXPECT_NE(c, a);
  EXPECT_FALSE(out->isPlaying(a));
  EXPECT_TRUE(out->isPlaying(c));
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

TEST_F(SdlAudioOutputTest, NothingToPlay) {
  EXPECT_EQ(out->play(AudioClip(), false, 1.0f), 0u);
  EXPECT_FALSE(out->isPlaying(0));
}

TEST(SdlAudioOutputFallback, NoDeviceMeansTheDummyDriverAndOneWarning) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Log log;
  log.setConsole(false);
  auto out = SdlAudioOutput::open(log);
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
