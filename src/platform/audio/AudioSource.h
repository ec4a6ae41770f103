// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sound emitter on an object: its own clip, played (and looped) with Play, plus any number of one-shot
// clips laid over it with PlayOnceOver, all through one output group of the mixer. Sources are not
// positional: every sound is heard at its volume wherever the object is. A source stops when it stops being
// active and enabled.
//
// Scene fields: "clip" (a sound's name or null), "loop", "playOnFirstActivation", "output" ("Master", "SFX"
// or "Music"), "volume" (0 to 1) and "playing" (read; writing true plays, false stops). Operations: "Play",
// "Stop" and "PlayOnceOver" with a sound's name.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace bf {

class AudioSource : public Component {
 public:
  AudioClip clip;
  bool loop = false;                   // read when Play starts the clip
  bool playOnFirstActivation = false;  // plays `clip` on first activation
  AudioGroup output = AudioGroup::Master;

  float volume() const { return volume_; }
  // Clamped to [0, 1]; sounds already playing follow at once.
  void setVolume(float v);

  // Starts `clip` from its beginning, replacing the clip this source was playing; one-shots go on. Warns and
  // does nothing with no clip or while the source is not active and enabled.
  void Play();
  // Plays `c` once over whatever this source is playing, at volume × `volumeScale`.
  void PlayOnceOver(const AudioClip& c, float volumeScale = 1);
  // Stops the clip and every one-shot.
  void Stop();
  // True while the clip or any one-shot is still sounding.
  bool playing() const;

  void onFirstActivation() override;
  void onDisabled() override;

  static void describe(Describe<AudioSource>& d);

 private:
  void setPlaying(bool on);
  void playOnceOverNamed(const std::string& name);
  bool canPlay(const char* what, const AudioClip& c);

  float volume_ = 1;
  VoiceId main_ = 0;
  std::vector<VoiceId> oneShots_;
};

}  // namespace bf
