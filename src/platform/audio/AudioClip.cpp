// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/AudioClip.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <thread>
#include <unordered_map>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/audio/Recipe.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonFile.h"
#include "platform/core/SharedFromFile.h"

namespace bf {

const std::string& AudioClip::name() const {
  static const std::string none;
  return data_ ? data_->name : none;
}

bool isValidClipName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/') return false;
  char prev = 0;
  for (char ch : name) {
    bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
              ch == '-' || (ch == '/' && prev != '/');
    if (!ok) return false;
    prev = ch;
  }
  return true;
}

namespace {

// One thread that makes queued clips in the background, oldest first unless one is asked for sooner. It lives
// as long as the program; a clip it has not reached yet is made by whoever needs its samples first.
class Synthesizer {
 public:
  static Synthesizer& instance() {
    static Synthesizer s;
    return s;
  }
  void queue(std::function<void()> work, bool first) {
    {
      std::lock_guard lock(mutex_);
#if !BITFALL_NO_THREADS
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
#endif
      if (first)
        work_.push_front(std::move(work));
      else
        work_.push_back(std::move(work));
    }
    wake_.notify_one();
  }
  ~Synthesizer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      work_.clear();
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

  bool runNext() {
#if BITFALL_NO_THREADS
    std::function<void()> work;
    {
      std::lock_guard lock(mutex_);
      if (work_.empty()) return false;
      work = std::move(work_.front());
      work_.pop_front();
    }
    work();
    return true;
#else
    return false;
#endif
  }

 private:
  Synthesizer() = default;
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !work_.empty(); });
      if (stop_) return;
      std::function<void()> work = std::move(work_.front());
      work_.pop_front();
      lock.unlock();
      work();
      lock.lock();
#if defined(__GLIBC__)
      // glibc keeps what a clip's making freed in this thread's arena, a megabyte or more for a music loop:
      // it goes back to the system once nothing is left to make.
      if (work_.empty()) {
        lock.unlock();
        malloc_trim(0);
        lock.lock();
      }
#endif
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> work_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace

bool AudioClip::makeNextQueued() {
  return Synthesizer::instance().runNext();
}

// The task holds the clip only weakly: a clip no one keeps any more is never made.
void AudioClip::makeInBackground(const std::shared_ptr<const Data>& clip, bool first) {
  Synthesizer::instance().queue(
      [weak = std::weak_ptr<const Data>(clip)] {
        if (auto c = weak.lock()) c->made();
      },
      first);
}

const AudioClip::Samples& AudioClip::Data::made() const {
  std::call_once(once, [this] {
    samples.pcm = synth::renderPcm16(recipe);
    done.store(true, std::memory_order_release);
  });
  return samples;
}

size_t AudioClip::frames() const {
  if (!data_) return 0;
  if (data_->fixedFrames > 0) return data_->fixedFrames;
  return data_->made().pcm.size() / size_t(data_->recipe.channels);
}

bool AudioClip::ready() const {
  return !data_ || data_->done.load(std::memory_order_acquire);
}

void AudioClip::makeSoon() const {
  if (data_ && !ready()) makeInBackground(data_, true);
}

namespace {

// Every engine of the process (a test's, a benchmark's, a second window's) shares the clip made from one
// recipe, so each is synthesised once; the samples never change once made.
struct SharedClips {
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<const void>> byRecipe;
  bool makeEffects = false;  // an output that plays samples is open
};

SharedClips& sharedClips() {
  static SharedClips s;
  return s;
}

}  // namespace

void AudioClip::makeEveryEffect() {
  SharedClips& s = sharedClips();
  std::lock_guard lock(s.mutex);
  if (s.makeEffects) return;
  s.makeEffects = true;
  for (auto& [key, clip] : s.byRecipe) {
    auto data = std::static_pointer_cast<const Data>(clip);
    if (data->fixedFrames > 0 && !data->recipe.loop) makeInBackground(data, false);
  }
}

Result<std::shared_ptr<const AudioClip::Data>> AudioClip::prepare(std::string name, const json& recipe) {
  SharedClips& s = sharedClips();
  std::string key = name + '\n' + recipe.dump();
  std::lock_guard lock(s.mutex);
  if (auto it = s.byRecipe.find(key); it != s.byRecipe.end())
    return std::static_pointer_cast<const Data>(it->second);
  auto parsed = synth::parseRecipe(recipe);
  if (!parsed) return Error{parsed.error()};
  auto d = std::make_shared<Data>();
  d->name = std::move(name);
  d->recipe = std::move(parsed.value());
  d->fixedFrames = synth::fixedFrames(d->recipe);
  std::shared_ptr<const Data> data = std::move(d);
  s.byRecipe.emplace(std::move(key), data);
  // Made at once: a clip whose length only its rendering tells, and, once an output plays samples, every clip
  // but a loop.
  if (data->fixedFrames == 0 || (s.makeEffects && !data->recipe.loop)) makeInBackground(data, false);
  return data;
}

Result<AudioClip> AudioClip::load(Assets& assets, const std::string& name) {
  if (!isValidClipName(name))
    return Error{"\"" + name + "\" is not a sound name (letters, digits, '_', '-' and '/' between folders)"};
  auto data =
      assets.get<Data>("sound", name, [&assets](const std::string& n) -> Result<std::shared_ptr<const Data>> {
        // An unchanged recipe file is neither parsed nor checked again by the next engine.
        static SharedFromFile<Data> shared;
        std::string file = assets.pathOf("sounds/" + n + ".json");
        return shared.get(file, "no such sound recipe",
                          [&](const json& j) -> Result<std::shared_ptr<const Data>> {
                            auto d = prepare(n, j);
                            if (!d) return Error{file + ": " + d.error()};
                            return d;
                          });
      });
  if (!data) return Error{data.error()};
  return AudioClip(data.value());
}

Status FieldCodec<AudioClip>::load(const json& j, AudioClip& c, const LoadContext& ctx) {
  if (j.is_null()) {
    c = AudioClip();
    return {};
  }
  if (!j.is_string()) return Status::fail("expected the name of a sound in assets/sounds/, or null");
  if (!ctx.engine) return Status::fail("a sound can only be loaded with an engine");
  auto clip = AudioClip::load(ctx.engine->assets(), j.get<std::string>());
  if (!clip) return Status::fail(clip.error());
  c = clip.value();
  return {};
}

}  // namespace bf
