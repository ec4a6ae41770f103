// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where sound goes: the one thing a backend implements to make clips heard. The engine's audio system owns
// the output; it is the headless one (HeadlessAudioOutput) unless a backend installs its own at start with
// AudioSystem::setOutput.
//
// Calls come from the main thread only: from game code during a frame (a source's Play, Stop, a mixer change)
// and from the audio system at the end of each frame. None may wait on a device, nor (in a window) for a clip
// still being made in the background: see update(). The headless output makes such a clip at once, so that
// a scenario hears exactly the same thing on every run. A voice is one clip playing once or in a loop; its
// handle is never reused, so asking about a voice that ended (or never started) is safe.
#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace bf {

using VoiceId = uint64_t;  // 0 is no voice

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts `clip` from its first frame at linear `gain` (source volume × mixer group gains, 0 silent, 1 as
  // made). The clip's PCM (samples(), sampleCount(), channels(), sampleRate()) stays valid while the output
  // keeps a copy of `clip`. Returns 0 when it cannot play it (no free channel).
  virtual VoiceId play(const AudioClip& clip, bool loop, float gain) = 0;
  // A new gain for a voice still playing (the mixer or the source's volume changed).
  virtual void setGain(VoiceId voice, float gain) = 0;
  virtual void stop(VoiceId voice) = 0;
  // False once the voice has been stopped or a clip that does not loop has played to its end.
  virtual bool playing(VoiceId voice) const = 0;
  // Called by the audio system at the end of every frame, before it asks about its voices: an output that
  // must not wait for a clip still being made starts such voices here once they are ready.
  virtual void update() {}
};

}  // namespace bf
