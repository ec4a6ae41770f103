// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/HeadlessAudioOutput.h"

namespace bf {

const char* soundHowName(SoundHow how) {
  switch (how) {
    case SoundHow::Play:
      return "play";
    case SoundHow::OneShot:
      return "one-shot";
    case SoundHow::Stop:
      return "stop";
  }
  return "play";
}

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), output_(std::make_unique<HeadlessAudioOutput>(engine.time())) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setOutput(std::unique_ptr<AudioOutput> output) {
  // The voices must be stopped while the old output still exists. next_ is not reset, so handles
  // that sources still hold match no later voice.
  for (auto& [id, v] : voices_) output_->stop(v.onOutput);
  voices_.clear();
  output_ = std::move(output);
}

float AudioSystem::gainFor(const AudioSource& source, float scale) const {
  // Volume 0.5, scale 0.8 and a group gain of 0.1 give 0.04.
  return source.volume() * scale * engine_.system<AudioMixer>().groupGain(source.output);
}

VoiceId AudioSystem::start(AudioSource& source, const AudioClip& clip, bool loop, float scale, SoundHow how) {
  // Noted before playing, so the record also holds sounds the output had no channel for.
  note(source, clip.name(), how);
  VoiceId onOutput = output_->play(clip, loop, gainFor(source, scale));
  if (onOutput == 0) return 0;
  VoiceId id = next_++;
  voices_.emplace(id, Voice{onOutput, Ref<AudioSource>(source), scale});
  return id;
}

void AudioSystem::stop(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  output_->stop(it->second.onOutput);
  voices_.erase(it);
}

bool AudioSystem::playing(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && output_->playing(it->second.onOutput);
}

void AudioSystem::recordStop(const AudioSource& source) {
  note(source, source.clip.name(), SoundHow::Stop);
}

void AudioSystem::refreshGains() {
  for (auto& [id, v] : voices_)
    if (AudioSource* s = v.source.get()) output_->setGain(v.onOutput, gainFor(*s, v.scale));
}

void AudioSystem::note(const AudioSource& source, const std::string& clip, SoundHow how) {
  // Making room before the push keeps the record at kRecordLimit events at most.
  if (record_.size() == kRecordLimit) {
    record_.pop_front();
    ++dropped_;
  }
  record_.push_back(SoundEvent{engine_.time().frameCount(), float(engine_.time().time()),
                               source.object().path(), clip, how});
}

std::vector<SoundEvent> AudioSystem::takeRecord() {
  std::vector<SoundEvent> out(record_.begin(), record_.end());
  record_.clear();
  // Read dropped() before taking the record, as the count starts again here.
  dropped_ = 0;
  return out;
}

void AudioSystem::frameEnd() {
  output_->update();
  for (auto it = voices_.begin(); it != voices_.end();) {
    bool gone = !it->second.source;
    if (gone) output_->stop(it->second.onOutput);
    if (gone || !output_->playing(it->second.onOutput))
      it = voices_.erase(it);
    else
      ++it;
  }
}

}  // namespace bf
