// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An output that writes down every call made to it ("play tone_half loop=0", "stop 2") and keeps each voice's
// last gain. Its voices never end by themselves. The call list outlives the output, which the audio system
// owns.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace bf::test {

class FakeOutput : public AudioOutput {
 public:
  struct Calls {
    std::vector<std::string> log;
    std::map<VoiceId, float> gain;
  };
  explicit FakeOutput(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}

  VoiceId play(const AudioClip& clip, bool loop, float gain) override {
    VoiceId id = next_++;
    calls_->log.push_back("play " + std::to_string(id) + " " + clip.name() + (loop ? " loop" : ""));
    calls_->gain[id] = gain;
    live_[id] = true;
    return id;
  }
  void setGain(VoiceId v, float gain) override { calls_->gain[v] = gain; }
  void stop(VoiceId v) override {
    calls_->log.push_back("stop " + std::to_string(v));
    live_.erase(v);
  }
  bool playing(VoiceId v) const override { return live_.count(v) > 0; }

 private:
  std::shared_ptr<Calls> calls_;
  std::map<VoiceId, bool> live_;
  VoiceId next_ = 1;
};

}  // namespace bf::test
