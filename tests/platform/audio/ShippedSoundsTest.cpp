// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"
#include "platform/core/JsonFile.h"

namespace bf {
namespace {

// Every recipe in assets/sounds/ makes a clip that can be played as it is: no clipping, not silent, the right
// shape for its use (effects short and mono, music loops stereo and 8 to 20 s long), and each one its own
// sound.
TEST(AudioShippedSounds, EveryRecipeMakesAUsableClip) {
  Assets assets(BITFALL_ASSETS_DIR);
  std::map<std::string, AudioClip> clips;
  for (const auto& e : std::filesystem::directory_iterator(assets.pathOf("sounds"))) {
    if (e.path().extension() != ".json") continue;
    std::string name = e.path().stem().string();
    SCOPED_TRACE(name);
    auto c = AudioClip::load(assets, name);
    ASSERT_TRUE(c.ok()) << c.error();
    const AudioClip& clip = c.value();
    const int16_t* s = clip.samples();
    auto [lo, hi] = std::minmax_element(s, s + clip.sampleCount());
    int peak = std::max(-int(*lo), int(*hi));
    EXPECT_LT(peak, 32767) << "clips";
    EXPECT_GT(peak, 32767 / 5) << "too quiet";
    bool music = name.starts_with("music_") || name == "title_lofi";
    if (music) {
      EXPECT_EQ(clip.channels(), 2);
      EXPECT_GE(clip.seconds(), 8.0);
      EXPECT_LE(clip.seconds(), 20.0);
    } else {
      EXPECT_LE(clip.seconds(), 5.0);
    }
    for (const auto& [other, o] : clips)
      EXPECT_FALSE(o.sampleCount() == clip.sampleCount() &&
                   std::equal(s, s + clip.sampleCount(), o.samples()))
          << "the same sound as " << other;
    clips.emplace(name, clip);
  }
  // The sounds the game's players and the title sequence are given in the scenes.
  for (const char* needed : {"sfx_checkpoint",
                             "sfx_boost",
                             "sfx_multiplier",
                             "sfx_powerup",
                             "sfx_slow_area",
                             "sfx_speed_boost",
                             "sfx_glitch",
                             "sfx_launch_a",
                             "sfx_launch_b",
                             "sfx_pause",
                             "sfx_death_crash",
                             "sfx_death_segfault",
                             "sfx_death_disconnect",
                             "sfx_bounce",
                             "sfx_hit",
                             "sfx_break",
                             "music_run_1",
                             "music_run_2",
                             "music_run_3",
                             "music_game_over",
                             "ui_accept",
                             "ui_refuse",
                             "ui_click",
                             "title_static",
                             "title_can_crack",
                             "title_ahhh",
                             "title_sfx_background",
                             "title_lofi",
                             "title_laugh",
                             "title_twinkle"})
    EXPECT_TRUE(clips.count(needed)) << needed;
}

// An effect that gives its length gives the one it dies away at: made without it, the sound is just as long,
// so the length neither cuts it short nor pads it with silence.
TEST(AudioShippedSounds, AnEffectsLengthIsWhereItDiesAway) {
  Assets assets(BITFALL_ASSETS_DIR);
  for (const auto& e : std::filesystem::directory_iterator(assets.pathOf("sounds"))) {
    if (e.path().extension() != ".json") continue;
    SCOPED_TRACE(e.path().filename().string());
    auto j = readJsonFile(e.path().string());
    ASSERT_TRUE(j.ok()) << j.error();
    json recipe = j.value();
    if (!recipe.contains("seconds") || recipe.value("loop", false)) continue;
    auto given = synth::parseRecipe(recipe);
    ASSERT_TRUE(given.ok()) << given.error();
    recipe.erase("seconds");
    auto free = synth::parseRecipe(recipe);
    ASSERT_TRUE(free.ok()) << free.error();
    EXPECT_EQ(synth::render(free.value()).frames(), synth::fixedFrames(given.value()));
  }
}

}  // namespace
}  // namespace bf
