// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/SdlAudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/desktop/ModuleInterface.h"

namespace bf {

namespace {

bool openDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // No format changes allowed: SDL converts to the device, and our chunks stay in this one format.
  if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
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

int volumeOf(float gain) {
  if (!(gain > 0)) return 0;
  return std::clamp(int(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(const DesktopHost& host, Log& log) {
  std::string why;
  if (!mayHaveDevice(why) || !openDevice()) {
    if (why.empty()) why = SDL_GetError();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!openDevice()) {
      host.write(log, LogLevel::Warning,
                 "[desktop] no sound device (" + why + "), and SDL's dummy driver did not open either (" +
                     SDL_GetError() + "): the game runs silent");
      return nullptr;
    }
    host.write(log, LogLevel::Warning,
               "[desktop] no sound device (" + why + "): sound goes to SDL's dummy driver, silently");
  }
  Mix_AllocateChannels(kChannels);
  host.makeEveryEffect();
  return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(host));
}

SdlAudioOutput::~SdlAudioOutput() {
  Mix_HaltChannel(-1);
  for (auto& [key, l] : loaded_) Mix_FreeChunk(l.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const char* SdlAudioOutput::driver() const {
  const char* d = SDL_GetCurrentAudioDriver();
  return d ? d : "none";
}

Mix_Chunk* SdlAudioOutput::chunkFor(const AudioClip& clip) {
  if (auto it = loaded_.find(host_.clipSamples(clip)); it != loaded_.end()) return it->second.chunk;
  Loaded l;
  l.clip = clip;
  const int16_t* data = host_.clipSamples(clip);
  size_t count = host_.clipSampleCount(clip);
  if (clip.channels() == 1) {
    l.stereo.resize(count * 2);
    for (size_t i = 0; i < count; ++i) l.stereo[2 * i] = l.stereo[2 * i + 1] = data[i];
    data = l.stereo.data();
    count = l.stereo.size();
  }
  // The chunk only points at the samples (SDL_mixer never writes them); they live as long as `l` does.
  l.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(data)),
                              Uint32(count * sizeof(int16_t)));
  if (!l.chunk) return nullptr;
  Mix_Chunk* c = l.chunk;
  loaded_.emplace(host_.clipSamples(clip), std::move(l));
  return c;
}

VoiceId SdlAudioOutput::play(const AudioClip& clip, bool loop, float gain) {
  if (clip.empty()) return 0;
  if (!host_.clipReady(clip)) {
    host_.clipMakeSoon(clip);
    pending_.push_back({next_, clip, loop, gain});
    return next_++;
  }
  if (!start(next_, clip, loop, gain)) return 0;
  return next_++;
}

bool SdlAudioOutput::start(VoiceId voice, const AudioClip& clip, bool loop, float gain) {
  if (host_.clipSampleCount(clip) == 0) return false;
  Mix_Chunk* chunk = chunkFor(clip);
  if (!chunk) return false;
  for (int ch = 0; ch < kChannels; ++ch) {
    if (Mix_Playing(ch)) continue;
    // The volume is set before the channel starts, so not one buffer plays at the last voice's volume.
    Mix_Volume(ch, volumeOf(gain));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) != ch) return false;
    voiceOn_[size_t(ch)] = voice;
    return true;
  }
  return false;
}

void SdlAudioOutput::update() {
  // A mono clip's stereo copy lasts while it plays: the next play widens it again, which costs less than
  // keeping a copy of every effect heard.
  for (auto it = loaded_.begin(); it != loaded_.end();) {
    if (!it->second.stereo.empty() && !chunkPlaying(it->second.chunk)) {
      Mix_FreeChunk(it->second.chunk);
      it = loaded_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (!host_.clipReady(it->clip)) {
      ++it;
      continue;
    }
    start(it->voice, it->clip, it->loop, it->gain);
    it = pending_.erase(it);
  }
}

bool SdlAudioOutput::chunkPlaying(Mix_Chunk* chunk) {
  for (int ch = 0; ch < kChannels; ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) return true;
  return false;
}

int SdlAudioOutput::channelOf(VoiceId voice) const {
  if (voice == 0) return -1;
  for (int ch = 0; ch < kChannels; ++ch)
    if (voiceOn_[size_t(ch)] == voice) return ch;
  return -1;
}

void SdlAudioOutput::setGain(VoiceId voice, float gain) {
  for (Pending& p : pending_)
    if (p.voice == voice) p.gain = gain;
  int ch = channelOf(voice);
  if (ch >= 0 && Mix_Playing(ch)) Mix_Volume(ch, volumeOf(gain));
}

void SdlAudioOutput::stop(VoiceId voice) {
  std::erase_if(pending_, [voice](const Pending& p) { return p.voice == voice; });
  int ch = channelOf(voice);
  if (ch < 0) return;
  if (Mix_Playing(ch)) Mix_HaltChannel(ch);
  voiceOn_[size_t(ch)] = 0;
}

bool SdlAudioOutput::playing(VoiceId voice) const {
  for (const Pending& p : pending_)
    if (p.voice == voice) return true;
  int ch = channelOf(voice);
  return ch >= 0 && Mix_Playing(ch);
}

}  // namespace bf
