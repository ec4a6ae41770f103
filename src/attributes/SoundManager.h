// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A numbered list of clips played through the AudioSource on the same object: the effects player
// ("GameManagers/SFXManager") and the music player ("GameManagers/MusicManager") of the play scene.
//
// Effect numbers: 0 checkpoint, 1 boost, 2 score multiplier, 3 invulnerability/shield/switch, 4 slow area,
// 5 speed-boost area, 6 glitch, 7 and 8 launch, 9 pause and resume, 10-12 death, 13 bounce or break, 14 a hit
// that does not break, 15 the push back of a break. Music: 1 start of the run, 1-3 course sections, 5 game
// over. A number outside the list is a fault of the scene: it logs an error line and plays nothing.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class AudioSource;

class SoundManager : public Component {
 public:
  std::vector<AudioClip> clips;

  // Stops what the source plays, then plays clip `c` once.
  void PlayClip(int c);
  // Makes clip `c` the source's track and plays it from the start (looping as the source is set).
  void PlayMusic(int c);
  void Stop();

  void onCreate() override;
  static void describe(Describe<SoundManager>& d);

 private:
  const AudioClip* clipAt(int c, const char* op) const;
  Ref<AudioSource> source;
};

}  // namespace bf
