// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "AudioFixture.h"

namespace bf::test {
namespace {

// An asset folder of our own, to write broken recipes into.
class AudioClipFiles : public ::testing::Test {
 protected:
  AudioClipFiles() : assets(dir.str()) { std::filesystem::create_directories(dir.path() / "sounds"); }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir.str() + "/sounds/" + name + ".json", std::ios::binary) << text;
  }
  TempDir dir;
  Assets assets;
};

TEST_F(AudioClipFiles, ARecipeBecomesPcmAt44100) {
  write("stereo",
        R"({"channels": 2, "seconds": 0.25, "layers": [{"wave": "sine", "freq": 440, "length": 0.25}]})");
  auto c = AudioClip::load(assets, "stereo");
  ASSERT_TRUE(c.ok()) << c.error();
  EXPECT_EQ(c.value().name(), "stereo");
  EXPECT_EQ(c.value().channels(), 2);
  EXPECT_EQ(c.value().sampleRate(), 44100);
  EXPECT_EQ(c.value().frames(), 11025u);
  EXPECT_EQ(c.value().sampleCount(), 22050u);
  EXPECT_DOUBLE_EQ(c.value().seconds(), 0.25);
  EXPECT_EQ(c.value().samples()[2 * 100],
            c.value().samples()[2 * 100 + 1]);  // a centred layer: both sides alike
}

// Every failure names the recipe file and what is wrong with it.
TEST_F(AudioClipFiles, FailuresNameTheFile) {
  write("typo", R"({"layers": [{"wave": "sine", "freq": 440, "lenght": 1}]})");
  write("broken", R"({"layers": [ )");
  write("huge", R"({"gain": 1e999, "layers": [{"wave": "sine", "freq": 440, "length": 1}]})");
  write("junk", std::string(R"({"layers": [{"wave": "sine", "freq": 440, "length": 1}]})") + '\0' + "junk");
  write("deep", R"({"about": )" + std::string(300, '[') + std::string(300, ']') + "}");
  struct Case {
    const char* name;
    std::string error;
  } cases[] = {
      {"typo", dir.str() + "/sounds/typo.json: layers[0].lenght: unknown key"},
      {"broken", dir.str() + "/sounds/broken.json: not valid JSON"},
      {"missing", dir.str() + "/sounds/missing.json: no such sound recipe"},
      {"huge", dir.str() + "/sounds/huge.json: a number out of range"},
      {"junk", dir.str() + "/sounds/junk.json: not valid JSON: a NUL byte at byte 57"},
      {"deep", dir.str() + "/sounds/deep.json: lists and objects nested more than 256 deep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = AudioClip::load(assets, c.name);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().rfind(c.error, 0), 0u) << r.error();
  }
}

// A name from a scene file can never reach outside assets/sounds/.
TEST_F(AudioClipFiles, NamesStayInsideTheSoundsFolder) {
  std::ofstream(dir.str() + "/secret.json") << R"({"layers": [{"wave": "sine", "freq": 440, "length": 1}]})";
  for (const char* bad : {"../secret", "/tmp/secret", "a//b", "sub/", "tone.json", "", "sp ace", "~/x"}) {
    SCOPED_TRACE(bad);
    auto r = AudioClip::load(assets, bad);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("is not a sound name"), std::string::npos) << r.error();
  }
  std::filesystem::create_directories(dir.path() / "sounds" / "title");
  write("title/beep", R"({"layers": [{"wave": "sine", "freq": 440, "length": 0.1}]})");
  EXPECT_TRUE(AudioClip::load(assets, "title/beep").ok());
}

// Clips are made once and shared; a failed load is not remembered, so a mended file loads on the next try.
// A clip whose recipe gives its length waits to be made while no output plays samples (the silent output
// needs only the length); once one opens, every effect is made in the background, loaded before or after, and
// a loop still waits until it is first played.
TEST_F(AudioClipFiles, AnOutputThatPlaysSamplesHasEveryEffectMadeButNotTheLoops) {
  write("early_fx", R"({"seconds": 0.1, "layers": [{"wave": "sine", "freq": 440, "length": 0.1}]})");
  write("late_fx", R"({"seconds": 0.1, "layers": [{"wave": "square", "freq": 220, "length": 0.1}]})");
  write("loop",
        R"({"bars": 1, "tempo": 120, "loop": true, "layers": [{"wave": "sine", "freq": 110, "length": 2}]})");
  auto early = AudioClip::load(assets, "early_fx");
  auto loop = AudioClip::load(assets, "loop");
  ASSERT_TRUE(early.ok() && loop.ok());
  EXPECT_EQ(early->frames(), 4410u);  // known without making it
  EXPECT_FALSE(early->ready());
  AudioClip::makeEveryEffect();
  auto late = AudioClip::load(assets, "late_fx");
  ASSERT_TRUE(late.ok());
  auto madeSoon = [](const AudioClip& c) {
    for (int i = 0; i < 1000 && !c.ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return c.ready();
  };
  EXPECT_TRUE(madeSoon(early.value()));
  EXPECT_TRUE(madeSoon(late.value()));
  EXPECT_FALSE(loop->ready());
  loop->makeSoon();
  EXPECT_TRUE(madeSoon(loop.value()));
}

TEST_F(AudioClipFiles, TheCacheSharesClipsButNotFailures) {
  write("beep", R"({"layers": [{"wave": "sine", "freq": 440, "length": 0.1}]})");
  auto a = AudioClip::load(assets, "beep");
  auto b = AudioClip::load(assets, "beep");
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_TRUE(a.value() == b.value());

  write("later", R"({"layers": []})");
  EXPECT_FALSE(AudioClip::load(assets, "later").ok());
  write("later", R"({"layers": [{"wave": "saw", "freq": 220, "length": 0.1}]})");
  EXPECT_TRUE(AudioClip::load(assets, "later").ok());
}

using AudioClipFields = AudioFixture;

TEST_F(AudioClipFields, SceneFilesNameClips) {
  loadFixture("audio/speakers.json");
  auto& s = source("GameManagers/SFXManager");
  EXPECT_EQ(s.clip.name(), "tone_half");
  EXPECT_TRUE(s.clip == clip("tone_half"));
  const FieldInfo* f = s.typeInfo().field("clip");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->get(s), "tone_half");
  EXPECT_EQ(f->get(source("Silent")), nullptr);
  LoadContext ctx;
  ctx.engine = engine.get();
  ASSERT_TRUE(f->set(s, nullptr, ctx).ok());
  EXPECT_TRUE(s.clip.empty());
}

TEST_F(AudioClipFields, ASceneWithABadClipLoadsNothingAndSaysWhichRecipe) {
  Status st = engine->loadSceneFileNow(fixturePath("audio/speakers.json"));
  ASSERT_TRUE(st.ok()) << st.error();
  TempDir d;
  std::string file = d.str() + "/bad.json";
  std::ofstream(file)
      << R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "clip": "misspelt"}]}]})";
  Status s = engine->loadSceneFileNow(file);
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find("sounds/misspelt.json: layers[0].wave: unknown wave \"sqare\""), std::string::npos)
      << s.error();
  EXPECT_NE(s.error().find("Speaker"), std::string::npos) << s.error();
  EXPECT_NE(engine->resolvePath("GameManagers/SFXManager"), nullptr);  // the loaded scene stays
}

}  // namespace
}  // namespace bf::test
