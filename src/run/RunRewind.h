// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recorded run played again quietly in an engine of its own, for watching its end: headless backends, a
// temporary data folder holding the saves the run started from, and, being an engine, game statics of its own
// (the chosen character, the ad manager). First played up to a chosen frame as fast as it goes, then frame by
// frame while the window shows its picture. Nothing it does reaches the player's saves, services, statistics
// or statics.
#include <memory>

#include "platform/core/InputRecording.h"
#include "platform/core/Result.h"
#include "platform/core/TempFolder.h"

namespace bf {

class Engine;

class RunRewind {
 public:
  // The run's scene loaded in a new engine, before its first recorded frame; an error says why it cannot be.
  static Result<std::unique_ptr<RunRewind>> start(Engine& host, const InputRecording& run);
  ~RunRewind();
  RunRewind(const RunRewind&) = delete;
  RunRewind& operator=(const RunRewind&) = delete;

  // Plays recorded frames until `frames` have been played in all, at most `budget` of them in this call; true
  // once there (or when the recording has no more).
  bool catchUp(size_t frames, size_t budget);
  // Plays the next recorded frame; false when none is left.
  bool step();
  size_t framesPlayed() const;
  // The replayed run's game time, and how far its last frame moved it.
  double gameTime() const;
  float lastDelta() const;
  // The engine the run plays in, whose picture is shown (never to be run but through this).
  Engine& engine() { return *engine_; }

 private:
  RunRewind() : folder_("bitfall-rewind") {}

  TempFolder folder_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace bf
