#pragma once
// A sound clip: 16-bit PCM at 44100 Hz, mono or stereo (interleaved), made by our synthesizer from the recipe
// assets/sounds/<name>.json when first asked for and then kept in the engine's asset cache. A clip is a cheap
// value handle: copies share the same samples, which never change once made. Scene files name clips by their
// recipe's name ("sfx_bounce"), or null for none.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Result.h"

namespace bf {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  AudioClip() = default;

  // The clip made from assets/sounds/<name>.json, synthesized on the first request and cached after. Errors
  // name the recipe file and the place in it.
  static Result<AudioClip> load(Assets& assets, const std::string& name);

  bool empty() const { return !data_; }
  explicit operator bool() const { return !empty(); }
  // The recipe's name; "" for no clip.
  const std::string& name() const;
  int channels() const { return data_ ? data_->channels : 0; }
  int sampleRate() const { return kSampleRate; }
  // Frames: one sample per channel.
  size_t frames() const { return data_ ? data_->samples.size() / size_t(data_->channels) : 0; }
  // Interleaved samples, frames() × channels() of them; valid while any copy of this clip lives.
  const int16_t* samples() const { return data_ ? data_->samples.data() : nullptr; }
  size_t sampleCount() const { return data_ ? data_->samples.size() : 0; }
  double seconds() const { return double(frames()) / kSampleRate; }

  // The same clip: the same shared samples.
  friend bool operator==(const AudioClip& a, const AudioClip& b) { return a.data_ == b.data_; }

 private:
  struct Data {
    std::string name;
    int channels = 1;
    std::vector<int16_t> samples;
  };
  explicit AudioClip(std::shared_ptr<const Data> d) : data_(std::move(d)) {}
  static Result<std::shared_ptr<const Data>> synthesize(std::string name, const json& recipe);

  std::shared_ptr<const Data> data_;
};

// A clip name may hold letters, digits, '_' and '-', with '/' between folder names: it never leaves
// assets/sounds/.
bool isValidClipName(std::string_view name);

template <>
struct FieldCodec<AudioClip> {
  static json save(const AudioClip& c) { return c ? json(c.name()) : json(nullptr); }
  static Status load(const json& j, AudioClip& c, const LoadContext& ctx);
};

}  // namespace bf
