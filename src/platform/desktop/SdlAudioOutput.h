// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound through SDL2_mixer: 32 channels at 44100 Hz stereo, one voice a channel, the gain the audio system
// gives (source volume times its mixer groups' gains) set as the channel's volume. Music is a looping voice
// like any other; its group's gain reaches it the same way. Gains above 1 play as 1 (the mixer cannot
// amplify). With no sound device it falls back to SDL's dummy driver (voices still take their time,
// silently), saying so in one warning line. A clip not made yet (a music loop is made when first played, so
// that only the loops heard take memory) does not hold the frame up: its voice counts as playing and starts
// at the end of the first frame that finds it ready.
#include <SDL_mixer.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace bf {

class Log;
struct DesktopHost;

class SdlAudioOutput : public AudioOutput {
 public:
  static constexpr int kChannels = 32;

  // Opens the device (starting SDL's audio); nullptr, with a warning line, when not even the dummy driver
  // opens: the caller then keeps the silent headless output.
  static std::unique_ptr<SdlAudioOutput> open(const DesktopHost& host, Log& log);
  ~SdlAudioOutput() override;

  VoiceId play(const AudioClip& clip, bool loop, float gain) override;
  void setGain(VoiceId voice, float gain) override;
  void stop(VoiceId voice) override;
  bool playing(VoiceId voice) const override;
  void update() override;

  // The driver in use ("pulseaudio", "alsa", "dummy"...).
  const char* driver() const;

 private:
  explicit SdlAudioOutput(const DesktopHost& host) : host_(host) {}
  const DesktopHost& host_;
  struct Loaded {
    AudioClip clip;               // keeps the samples alive
    std::vector<int16_t> stereo;  // a mono clip widened to the device's two channels, while it plays
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* chunkFor(const AudioClip& clip);
  // Starts a ready clip on a free channel as `voice`; false when none is free or the clip is empty.
  bool start(VoiceId voice, const AudioClip& clip, bool loop, float gain);
  struct Pending {
    VoiceId voice;
    AudioClip clip;
    bool loop;
    float gain;
  };
  std::vector<Pending> pending_;  // voices waiting for their clip to be made
  int channelOf(VoiceId voice) const;
  static bool chunkPlaying(Mix_Chunk* chunk);

  std::map<const int16_t*, Loaded> loaded_;   // by the clip's shared samples
  std::array<VoiceId, kChannels> voiceOn_{};  // the voice each channel was last given
  VoiceId next_ = 1;
};

}  // namespace bf
