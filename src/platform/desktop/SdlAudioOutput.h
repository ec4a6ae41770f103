#pragma once
// Sound through SDL's own audio device: 32 channels at 44100 Hz stereo, one voice a channel, mixed by us on
// SDL's audio thread with the gain the audio system gives (source volume times its mixer groups' gains).
// Music is a looping voice like any other; its group's gain reaches it the same way. Gains above 1 play as 1.
// A mono clip plays from its own samples on both sides, so no copy is made. With no sound device it falls
// back to SDL's dummy driver (voices still take their time, silently), saying so in one warning line. A clip
// not made yet (a music loop is made when first played, so that only the loops heard take memory) does not
// hold the frame up: its voice counts as playing and starts at the end of the first frame finding it ready.
#include <SDL_audio.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace bf {

class Log;

class SdlAudioOutput : public AudioOutput {
 public:
  static constexpr int kChannels = 32;

  // Opens the device (starting SDL's audio); nullptr, with a warning line, when not even the dummy driver
  // opens: the caller then keeps the silent headless output.
  static std::unique_ptr<SdlAudioOutput> open(Log& log);
  ~SdlAudioOutput() override;

  VoiceId play(const AudioClip& clip, bool loop, float gain) override;
  void setGain(VoiceId voice, float gain) override;
  void stop(VoiceId voice) override;
  bool isPlaying(VoiceId voice) const override;
  void update() override;

  // The driver in use ("pulseaudio", "alsa", "dummy"...).
  const char* driver() const;

 private:
  SdlAudioOutput() = default;
  // What the audio thread reads; changed only with the device locked.
  struct Channel {
    const int16_t* samples = nullptr;
    size_t frames = 0;
    size_t at = 0;  // the next frame to play
    int clipChannels = 1;
    int volume = 0;  // 0..kFullVolume
    bool loop = false;
    bool active = false;
  };
  static constexpr int kFullVolume = 256;
  static int volumeOf(float gain);
  static void mixInto(void* self, Uint8* stream, int bytes);
  void mix(int16_t* out, size_t frames);

  // Starts a ready clip on a free channel as `voice`; false when none is free or the clip is empty.
  bool start(VoiceId voice, const AudioClip& clip, bool loop, float gain);
  struct Pending {
    VoiceId voice;
    AudioClip clip;
    bool loop;
    float gain;
  };
  std::vector<Pending> pending_;  // voices waiting for their clip to be made
  // The channel playing `voice`, or -1; the device must be locked.
  int channelOf(VoiceId voice) const;

  SDL_AudioDeviceID device_ = 0;
  std::array<Channel, kChannels> channels_{};
  std::array<AudioClip, kChannels> clips_{};  // keeps each channel's samples alive (main thread)
  std::array<VoiceId, kChannels> voiceOn_{};  // the voice each channel was last given
  VoiceId next_ = 1;
};

}  // namespace bf
