// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/HeadlessAudioOutput.h"

#include "platform/core/Clock.h"

namespace bf {

VoiceId HeadlessAudioOutput::play(const AudioClip& clip, bool loop, float gain) {
  VoiceId id = next_++;
  // An empty clip is never looped, since a looping voice would count as playing until stopped.
  voices_[id] = Voice{clock_.unscaledTime(), clip.seconds(), loop && clip.frames() > 0, gain};
  return id;
}

void HeadlessAudioOutput::setGain(VoiceId voice, float gain) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}

void HeadlessAudioOutput::stop(VoiceId voice) {
  voices_.erase(voice);
}

bool HeadlessAudioOutput::playing(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  const Voice& v = it->second;
  if (v.loop || clock_.unscaledTime() < v.start + v.seconds) return true;
  voices_.erase(it);
  return false;
}

}  // namespace bf
