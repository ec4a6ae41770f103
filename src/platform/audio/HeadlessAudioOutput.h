// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output of a run without sound (headless runs, tests): plays nothing, but keeps each voice going for as
// long as its clip lasts, measured on the engine clock's unscaled time, as a real device would (slow motion
// does not stretch a sound), so that is-playing answers as it would with sound.
#include <map>

#include "platform/audio/AudioOutput.h"

namespace bf {

class Clock;

class HeadlessAudioOutput : public AudioOutput {
 public:
  explicit HeadlessAudioOutput(const Clock& clock) : clock_(clock) {}

  VoiceId play(const AudioClip& clip, bool loop, float gain) override;
  void setGain(VoiceId voice, float gain) override;
  void stop(VoiceId voice) override;
  bool playing(VoiceId voice) const override;

 private:
  struct Voice {
    double start;    // unscaled seconds
    double seconds;  // clip length
    bool loop;
    float gain;
  };
  const Clock& clock_;
  mutable std::map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
};

}  // namespace bf
