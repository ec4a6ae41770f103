// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records the input every frame receives (and the clock's state when it starts), or plays a recording back in
// its place. Knows nothing of what is played: whoever starts a recording says which seed it began from and
// names the values to keep with it. While playing, whoever runs the frames calls `playNext` just before each
// one (the headless replay, the desktop loop): it puts the recorded input in place of the frame's and gives
// the recorded delta, so the same steps see the same input.
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/InputRecording.h"

namespace bf {

class InputReplay : public System {
 public:
  explicit InputReplay(Engine& engine) : engine_(engine) {}

  void startRecording(uint64_t seed, std::map<std::string, std::string> values);
  bool recording() const { return recording_; }
  // Ends the recording and gives it, with `values` added to those it started with.
  InputRecording stopRecording(const std::map<std::string, std::string>& values = {});
  // The frames recorded so far (the last seconds of play, say).
  const InputRecording& current() const { return rec_; }

  // Plays `r` from its first frame on, the clock set back to where the recording began; recording stops.
  void play(InputRecording r);
  bool playing() const { return playing_; }
  // The recording being played.
  const InputRecording& played() const { return played_; }
  // Every recorded frame has been played.
  bool finished() const { return playing_ && next_ >= played_.frames.size(); }
  size_t framesPlayed() const { return next_; }
  // Puts the next recorded frame's input in place and gives its delta; gives `fallback` and changes nothing
  // when nothing is playing or the recording is over.
  float playNext(float fallback);
  void stopPlaying() { playing_ = false; }
  // What the played run ended in, as the game notes it at the moment the recording ended (to compare with the
  // values the recording was stopped with).
  void noteEnd(std::map<std::string, std::string> values) { reached_ = std::move(values); }
  const std::map<std::string, std::string>& reached() const { return reached_; }

  void frameStart() override;

 private:
  Engine& engine_;
  InputRecording rec_, played_;
  std::map<std::string, std::string> reached_;
  bool recording_ = false, playing_ = false;
  size_t next_ = 0;
};

}  // namespace bf
