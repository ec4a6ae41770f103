#include "platform/desktop/SdlAudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"

namespace bf {

namespace {

// Holds the device locked for a scope: the audio thread reads the channels between two locks only.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID d) : d_(d) { SDL_LockAudioDevice(d_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(d_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID d_;
};

SDL_AudioDeviceID openDevice(SDL_AudioCallback callback, void* user) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = callback;
  want.userdata = user;
  // No format changes allowed: SDL converts to the device, and the mix stays in this one format.
  SDL_AudioSpec have{};
  SDL_AudioDeviceID d = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (d == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return d;
}

// Whether a sound server or card could be there. Without either, SDL's attempts would only fill the console
// with the sound libraries' own complaints before failing, so the dummy driver is taken at once.
bool mayHaveDevice(std::string& why) {
  if (SDL_getenv("SDL_AUDIODRIVER") || SDL_getenv("PULSE_SERVER") || std::filesystem::exists("/dev/snd"))
    return true;
  if (const char* run = SDL_getenv("XDG_RUNTIME_DIR"))
    if (std::filesystem::exists(std::string(run) + "/pulse/native") ||
        std::filesystem::exists(std::string(run) + "/pipewire-0"))
      return true;
  why = "no sound card (/dev/snd) and no sound server";
  return false;
}

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(Log& log) {
  // The device opens paused, so the mix starts only once the output knows its device.
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
  std::string why;
  SDL_AudioDeviceID d = mayHaveDevice(why) ? openDevice(&SdlAudioOutput::mixInto, out.get()) : 0;
  if (d == 0) {
    if (why.empty()) why = SDL_GetError();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    d = openDevice(&SdlAudioOutput::mixInto, out.get());
    if (d == 0) {
      log.warning("[desktop] no sound device (" + why + "), and SDL's dummy driver did not open either (" +
                  SDL_GetError() + "): the game runs silent");
      return nullptr;
    }
    log.warning("[desktop] no sound device (" + why + "): sound goes to SDL's dummy driver, silently");
  }
  out->device_ = d;
  SDL_PauseAudioDevice(d, 0);
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const char* SdlAudioOutput::driver() const {
  const char* d = SDL_GetCurrentAudioDriver();
  return d ? d : "none";
}

void SdlAudioOutput::mixInto(void* self, Uint8* stream, int bytes) {
  static_cast<SdlAudioOutput*>(self)->mix(reinterpret_cast<int16_t*>(stream), size_t(bytes) / 4);
}

void SdlAudioOutput::mix(int16_t* out, size_t frames) {
  std::fill(out, out + frames * 2, int16_t(0));
  for (Channel& c : channels_) {
    if (!c.active) continue;
    for (size_t i = 0; i < frames; ++i) {
      if (c.at == c.frames) {
        if (!c.loop) {
          c.active = false;
          break;
        }
        c.at = 0;
      }
      const int16_t* s = c.samples + c.at * size_t(c.clipChannels);
      int left = s[0], right = c.clipChannels == 2 ? s[1] : s[0];
      ++c.at;
      int l = out[2 * i] + left * c.volume / kFullVolume;
      int r = out[2 * i + 1] + right * c.volume / kFullVolume;
      out[2 * i] = int16_t(std::clamp(l, -32768, 32767));
      out[2 * i + 1] = int16_t(std::clamp(r, -32768, 32767));
    }
  }
}

int SdlAudioOutput::volumeOf(float gain) {
  if (!(gain > 0)) return 0;
  return std::clamp(int(std::lround(gain * kFullVolume)), 0, kFullVolume);
}

VoiceId SdlAudioOutput::play(const AudioClip& clip, bool loop, float gain) {
  if (clip.empty()) return 0;
  if (!clip.ready()) {
    clip.makeSoon();
    pending_.push_back({next_, clip, loop, gain});
    return next_++;
  }
  if (!start(next_, clip, loop, gain)) return 0;
  return next_++;
}

bool SdlAudioOutput::start(VoiceId voice, const AudioClip& clip, bool loop, float gain) {
  if (clip.sampleCount() == 0 || clip.channels() < 1 || clip.channels() > 2) return false;
  DeviceLock lock(device_);
  for (int ch = 0; ch < kChannels; ++ch) {
    Channel& c = channels_[size_t(ch)];
    if (c.active) continue;
    clips_[size_t(ch)] = clip;
    c.samples = clip.samples();
    c.clipChannels = clip.channels();
    c.frames = clip.sampleCount() / size_t(c.clipChannels);
    c.at = 0;
    c.volume = volumeOf(gain);
    c.loop = loop;
    c.active = c.frames > 0;
    voiceOn_[size_t(ch)] = voice;
    return c.active;
  }
  return false;
}

void SdlAudioOutput::update() {
  {
    // A clip that ended lets its samples go here, on the main thread, rather than on the audio thread.
    DeviceLock lock(device_);
    for (int ch = 0; ch < kChannels; ++ch)
      if (!channels_[size_t(ch)].active) clips_[size_t(ch)] = AudioClip();
  }
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (!it->clip.ready()) {
      ++it;
      continue;
    }
    start(it->voice, it->clip, it->loop, it->gain);
    it = pending_.erase(it);
  }
}

int SdlAudioOutput::channelOf(VoiceId voice) const {
  if (voice == 0) return -1;
  for (int ch = 0; ch < kChannels; ++ch)
    if (voiceOn_[size_t(ch)] == voice && channels_[size_t(ch)].active) return ch;
  return -1;
}

void SdlAudioOutput::setGain(VoiceId voice, float gain) {
  for (Pending& p : pending_)
    if (p.voice == voice) p.gain = gain;
  DeviceLock lock(device_);
  if (int ch = channelOf(voice); ch >= 0) channels_[size_t(ch)].volume = volumeOf(gain);
}

void SdlAudioOutput::stop(VoiceId voice) {
  std::erase_if(pending_, [voice](const Pending& p) { return p.voice == voice; });
  DeviceLock lock(device_);
  if (int ch = channelOf(voice); ch >= 0) {
    channels_[size_t(ch)].active = false;
    voiceOn_[size_t(ch)] = 0;
  }
}

bool SdlAudioOutput::isPlaying(VoiceId voice) const {
  for (const Pending& p : pending_)
    if (p.voice == voice) return true;
  DeviceLock lock(device_);
  return channelOf(voice) >= 0;
}

}  // namespace bf
