// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sound clip: 16-bit PCM at 44100 Hz, mono or stereo (interleaved), made by our synthesizer from the recipe
// assets/sounds/<name>.json and kept in the engine's asset cache. Loading reads and checks the recipe at once
// (a bad one fails the load) and leaves the synthesis to a background thread, so that a scene naming forty
// sounds opens without waiting for them; the first use of a clip's samples waits for that clip only (making
// it there if the background has not got to it yet), and so does its length unless the recipe sets it (as a
// music loop does, and every shipped effect that dies away by then), so that the headless backend's voices
// start without waiting for a clip, and a run with no sound output makes none. A clip is a cheap value
// handle: copies share the same samples, which never change once made, and every engine of the process that
// loads the same recipe gets the same clip: each recipe is synthesised once per process. Scene files name
// clips by their recipe's name
// ("sfx_bounce"), or null for none.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/Recipe.h"
#include "platform/core/Assets.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Result.h"

namespace bf {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  AudioClip() = default;

  // The clip made from assets/sounds/<name>.json, cached after the first request. Errors name the recipe
  // file and the place in it.
  static Result<AudioClip> load(Assets& assets, const std::string& name);

  bool empty() const { return !data_; }
  // True once the samples are made (and for no clip): until then asking for them waits. Never waits itself.
  bool ready() const;
  // Asks the background to make this clip next (an output that must not wait is about to need it).
  void makeSoon() const;
  // Clips are made in the background as soon as they load, except those whose recipe sets their length (the
  // music loops, and the effects that give where they die away): the silent output only needs their length.
  // An output that plays samples calls this once it is open: from then on every clip but the loops is made in
  // the background, those already loaded included, so that an effect sounds the first time it is played; a
  // loop is still made when first played (makeSoon), so that only the loops heard take memory.
  static void makeEveryEffect();
  // Where the program has no threads (BITFALL_NO_THREADS: a page without cross-origin isolation), "the
  // background" is this call, which the program's loop makes between frames: it makes the next queued clip
  // and says whether there was one. With a background thread it does nothing.
  static bool makeNextQueued();
  explicit operator bool() const { return !empty(); }
  // The recipe's name; "" for no clip.
  const std::string& name() const;
  int channels() const { return data_ ? data_->recipe.channels : 0; }
  int sampleRate() const { return kSampleRate; }
  // Frames: one sample per channel.
  // Known at once for a clip whose recipe sets its length (music loops); otherwise it waits for the samples.
  size_t frames() const;
  // Interleaved samples, frames() × channels() of them; valid while any copy of this clip lives.
  const int16_t* samples() const { return data_ ? data_->made().pcm.data() : nullptr; }
  size_t sampleCount() const { return data_ ? data_->made().pcm.size() : 0; }
  double seconds() const { return double(frames()) / kSampleRate; }

  // The same clip: the same shared samples.
  friend bool operator==(const AudioClip& a, const AudioClip& b) { return a.data_ == b.data_; }

 private:
  struct Samples {
    std::vector<int16_t> pcm;
  };
  // The recipe and, once made by whichever thread gets there first, its samples.
  struct Data {
    std::string name;
    synth::Recipe recipe;
    size_t fixedFrames = 0;  // the length when the recipe sets it, else 0
    // The samples, made on the first call from any thread; later calls (and calls made meanwhile) wait and
    // share them.
    const Samples& made() const;
    mutable std::once_flag once;
    mutable Samples samples;
    mutable std::atomic<bool> done{false};
  };
  explicit AudioClip(std::shared_ptr<const Data> d) : data_(std::move(d)) {}
  // Queues the making of `clip` in the background, at the front of the queue when `first`.
  static void makeInBackground(const std::shared_ptr<const Data>& clip, bool first);
  // Checks the recipe and queues its synthesis.
  static Result<std::shared_ptr<const Data>> prepare(std::string name, const json& recipe);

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
