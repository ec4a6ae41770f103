// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "AudioFixture.h"

namespace bf {

// A game component holding the mixer as a scene field, as the volume panel does.
struct MixerUser : Component {
  AudioMixer* audiomixer = nullptr;
  static void describe(Describe<MixerUser>& d) { d.field("audiomixer", &MixerUser::audiomixer); }
};
BF_COMPONENT(MixerUser)

namespace test {
namespace {

using AudioMixing = AudioFixture;

// What a parameter holds after SetFloat, and the gain of its group.
TEST_F(AudioMixing, DecibelParametersAndTheirGains) {
  struct Case {
    const char* param;
    AudioGroup group;
    // Gain is 10^(dB/20), so -20 gives 0.1, and 35 is first held at 20, which gives 10. The floor
    // is the exception: by the formula -80 would give 0.0001, but it has to be full silence.
    float set, held, gain;
  } cases[] = {
      {"MasterVol", AudioGroup::Master, 0, 0, 1},
      {"SFXVol", AudioGroup::SFX, -6.0206f, -6.0206f, 0.5f},
      {"BackgroundVol", AudioGroup::Music, -20, -20, 0.1f},
      {"SFXVol", AudioGroup::SFX, -40, -40, 0.01f},
      {"SFXVol", AudioGroup::SFX, -80, -80, 0},
      {"BackgroundVol", AudioGroup::Music, -std::numeric_limits<float>::infinity(), -80, 0},  // a slider at 0
      {"BackgroundVol", AudioGroup::Music, -300, -80, 0},
      {"MasterVol", AudioGroup::Master, 35, 20, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.param) + " " + std::to_string(c.set));
    // A new mixer keeps the rows apart: a MasterVol left over from one row would scale the SFX and
    // Music gains of the next.
    AudioMixer m(*engine);
    EXPECT_TRUE(m.SetFloat(c.param, c.set));
    float v = 123;
    EXPECT_TRUE(m.GetFloat(c.param, v));
    EXPECT_FLOAT_EQ(v, c.held);
    EXPECT_NEAR(m.groupGain(c.group), c.gain, 1e-5f);
  }
}

TEST_F(AudioMixing, MasterScalesTheOtherGroups) {
  mixer().SetFloat("MasterVol", -20);
  mixer().SetFloat("SFXVol", -6.0206f);
  // 0.1 for Master times 0.5 for SFX. Music is left at its default, so it shows Master's 0.1
  // alone.
  EXPECT_NEAR(mixer().groupGain(AudioGroup::SFX), 0.05f, 1e-5f);
  EXPECT_NEAR(mixer().groupGain(AudioGroup::Music), 0.1f, 1e-5f);
}

TEST_F(AudioMixing, UnknownParametersAndNaNChangeNothing) {
  mixer().SetFloat("SFXVol", -10);
  EXPECT_FALSE(mixer().SetFloat("MusicVol", -3));
  EXPECT_TRUE(logged("[audio] the mixer has no parameter \"MusicVol\" (MasterVol, SFXVol, BackgroundVol)"));
  EXPECT_FALSE(mixer().SetFloat("SFXVol", std::nanf("")));
  // The out value must survive a failed lookup, and names match by exact case.
  float v = 7;
  EXPECT_FALSE(mixer().GetFloat("sfxvol", v));
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(mixer().GetFloat("SFXVol", v));
  EXPECT_EQ(v, -10);
}

TEST_F(AudioMixing, SceneFieldsNameTheMixerAndTheOutputGroup) {
  loadJson(R"({"objects": [{"name": "Panel", "components": [{"type": "MixerUser", "audiomixer": "GameMixer"},
      {"type": "AudioSource", "output": "Music"}]}, {"name": "None", "components": [{"type": "MixerUser", "audiomixer": null}]}]})");
  // Comparing addresses shows that the field points at the engine's own mixer, not at another
  // instance.
  EXPECT_EQ(obj("Panel").getComponent<MixerUser>()->audiomixer, &mixer());
  EXPECT_EQ(obj("Panel").getComponent<AudioSource>()->output, AudioGroup::Music);
  EXPECT_EQ(obj("None").getComponent<MixerUser>()->audiomixer, nullptr);

  struct Case {
    const char* component;
    const char* error;
  } cases[] = {
      {R"({"type": "MixerUser", "audiomixer": "Mixer"})",
       "expected the mixer's name, \"GameMixer\", or null"},
      {R"({"type": "AudioSource", "output": "Voices"})",
       "expected an output group: \"Master\", \"SFX\" or \"Music\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.component);
    TempDir d;
    std::string file = d.str() + "/bad.json";
    std::ofstream(file) << R"({"objects": [{"name": "Panel", "components": [)" << c.component << "]}]}";
    Status s = engine->loadSceneFileNow(file);
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().find(c.error), std::string::npos) << s.error();
  }
}

}  // namespace
}  // namespace test
}  // namespace bf
