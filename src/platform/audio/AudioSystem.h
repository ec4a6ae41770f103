// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's audio (engine.system<AudioSystem>()): the output that sources play on, the voices they have
// started, and the record of what the game played, on which source, how and when: the headless run's ears,
// printed by the scenario step {"sounds": true} and read by tests.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"

namespace bf {

class AudioSource;

enum class SoundHow { Play, OneShot, Stop };
const char* soundHowName(SoundHow how);  // "play", "one-shot", "stop"

struct SoundEvent {
  uint64_t frame = 0;  // the engine's frame count when it happened
  float time = 0;      // game time, seconds
  std::string source;  // path of the source's object
  std::string clip;    // the clip's name
  SoundHow how = SoundHow::Play;
};

class AudioSystem : public System {
 public:
  // The record keeps this many events since it was last taken; older ones are dropped and counted.
  static constexpr size_t kRecordLimit = 10000;

  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  // Replaces the output (the desktop backend, at start). Voices on the old output are stopped.
  void setOutput(std::unique_ptr<AudioOutput> output);
  AudioOutput& output() { return *output_; }

  // Used by AudioSource: starts a voice for `source` at its volume × `scale` × its group's gain, and records
  // it.
  VoiceId start(AudioSource& source, const AudioClip& clip, bool loop, float scale, SoundHow how);
  void stop(VoiceId voice);
  bool playing(VoiceId voice) const;
  void recordStop(const AudioSource& source);
  // Gives every playing voice its gain again (after a mixer parameter or a source's volume changed).
  void refreshGains();

  // Events since the last take, oldest first; the record starts again empty.
  std::vector<SoundEvent> takeRecord();
  const std::deque<SoundEvent>& record() const { return record_; }
  // Events lost to the limit since the last take.
  size_t dropped() const { return dropped_; }

  // Forgets voices that have ended, and stops those whose source is gone.
  void frameEnd() override;

 private:
  struct Voice {
    VoiceId onOutput;
    Ref<AudioSource> source;
    float scale;
  };
  float gainFor(const AudioSource& source, float scale) const;
  void note(const AudioSource& source, const std::string& clip, SoundHow how);

  Engine& engine_;
  std::unique_ptr<AudioOutput> output_;
  // Our own handles, so that a handle from before setOutput can never name a voice of the new output.
  std::map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
  std::deque<SoundEvent> record_;
  size_t dropped_ = 0;
};

}  // namespace bf
