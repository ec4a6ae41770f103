// SPDX-License-Identifier: GPL-3.0-or-later
#include "attributes/SoundManager.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace bf {

void SoundManager::onCreate() {
  source = object().getComponent<AudioSource>();
  if (!source)
    engine().log().warning("[sound] \"" + object().path() + "\" has no AudioSource; it will play nothing");
}

// op serves only to name the calling operation in the error line.
const AudioClip* SoundManager::clipAt(int c, const char* op) const {
  if (c >= 0 && size_t(c) < clips.size()) return &clips[size_t(c)];
  engine().log().error("[sound] " + std::string(op) + "(" + std::to_string(c) + ") on \"" + object().path() +
                       "\": the list holds " + std::to_string(clips.size()) + " clips");
  return nullptr;
}

void SoundManager::PlayClip(int c) {
  const AudioClip* clip = clipAt(c, "PlayClip");
  if (!clip || !source) return;
  if (source->playing()) source->Stop();
  source->clip = *clip;
  source->PlayOnceOver(source->clip);
}

void SoundManager::PlayMusic(int c) {
  const AudioClip* clip = clipAt(c, "PlayMusic");
  if (!clip || !source) return;
  // The source has a single clip, so this replaces the one set by the last call.
  source->clip = *clip;
  source->Play();
}

void SoundManager::Stop() {
  if (source) source->Stop();
}

void SoundManager::describe(Describe<SoundManager>& d) {
  d.field("clips", &SoundManager::clips);
  d.op("PlayClip", &SoundManager::PlayClip)
      .op("PlayMusic", &SoundManager::PlayMusic)
      .op("Stop", &SoundManager::Stop);
}

BF_COMPONENT(SoundManager)

}  // namespace bf
