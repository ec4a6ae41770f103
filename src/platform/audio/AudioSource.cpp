// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace bf {

void AudioSource::describe(Describe<AudioSource>& d) {
  d.field("clip", &AudioSource::clip)
      .field("loop", &AudioSource::loop)
      .field("playOnFirstActivation", &AudioSource::playOnFirstActivation)
      .field("output", &AudioSource::output)
      .property("volume", &AudioSource::volume, &AudioSource::setVolume)
      .property("playing", &AudioSource::playing, &AudioSource::setPlaying);
  d.op("Play", &AudioSource::Play)
      .op("Stop", &AudioSource::Stop)
      .op("PlayOnceOver", &AudioSource::playOnceOverNamed);
}
BF_COMPONENT(AudioSource)

void AudioSource::setVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  // The volume is stored first because the refresh reads it back through volume().
  if (auto* audio = engine().findSystem<AudioSystem>()) audio->refreshGains();
}

bool AudioSource::canPlay(const char* what, const AudioClip& c) {
  if (!c) {
    engine().log().warning("[audio] " + object().path() + ": " + what + " with no clip");
    return false;
  }
  if (!isActiveAndEnabled()) {
    engine().log().warning("[audio] " + object().path() + ": cannot " + what +
                           " while the source is inactive");
    return false;
  }
  return true;
}

void AudioSource::Play() {
  if (!canPlay("Play", clip)) return;
  auto& audio = engine().system<AudioSystem>();
  // Does nothing when main_ is 0, as voice handles start at 1.
  audio.stop(main_);
  main_ = audio.start(*this, clip, loop, 1.0f, SoundHow::Play);
}

void AudioSource::PlayOnceOver(const AudioClip& c, float volumeScale) {
  if (!canPlay("PlayOnceOver", c)) return;
  auto& audio = engine().system<AudioSystem>();
  std::erase_if(oneShots_, [&](VoiceId v) { return !audio.playing(v); });
  if (VoiceId v = audio.start(*this, c, false, std::max(0.0f, volumeScale), SoundHow::OneShot))
    oneShots_.push_back(v);
}

void AudioSource::Stop() {
  auto* audio = engine().findSystem<AudioSystem>();
  if (!audio) return;
  if (playing()) audio->recordStop(*this);
  audio->stop(main_);
  for (VoiceId v : oneShots_) audio->stop(v);
  main_ = 0;
  oneShots_.clear();
}

bool AudioSource::playing() const {
  auto* audio = engine().findSystem<AudioSystem>();
  if (!audio) return false;
  if (audio->playing(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](VoiceId v) { return audio->playing(v); });
}

void AudioSource::setPlaying(bool on) {
  if (on)
    Play();
  else
    Stop();
}

void AudioSource::playOnceOverNamed(const std::string& name) {
  auto c = AudioClip::load(engine().assets(), name);
  if (!c) {
    engine().log().warning("[audio] " + object().path() + ": PlayOnceOver: " + c.error());
    return;
  }
  PlayOnceOver(c.value());
}

void AudioSource::onFirstActivation() {
  if (playOnFirstActivation) Play();
}

void AudioSource::onDisabled() {
  Stop();
}

}  // namespace bf
