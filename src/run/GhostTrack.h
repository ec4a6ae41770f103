// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where another run's player was at every moment of it: its ghost's track. A GhostTrackBuilder plays the
// run's recording quietly in an engine of its own (RunRewind: its own data folder, statics and random
// streams), a chunk of frames at a time, and notes after every frame the player's place, points and whether
// it is glitching or dead, and the game time and points of each checkpoint it passed. Nothing of the run
// being played beside it is touched: the track is only read.
//
// Times are game seconds since the recording began, which is where a live run's own clock is read from too
// (Ghost.h), so that both runs are compared at the same moment of their runs.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/InputRecording.h"
#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/render/MeshRenderer.h"

namespace bf {

class Engine;
class RunRewind;

struct GhostSample {
  double time = 0;
  Vec3 position{0};
  int points = 0;
  bool glitching = false, dead = false;
};

struct GhostCheckpoint {
  double time = 0;
  int points = 0;
};

// How the run's player looked: its shape, its character's colours and its trail's.
struct GhostLook {
  MeshKind mesh = MeshKind::Sphere;
  Color color{}, emission{0, 0, 0, 1}, trail{};
};

struct GhostTrack {
  std::vector<GhostSample> samples;          // one a frame, in time order
  std::vector<GhostCheckpoint> checkpoints;  // in the order they were passed (numbers repeat after a loop)
  GhostLook look;
  bool ended = false;  // the run ended with its last death (not left mid-way)

  // The sample at time `t`, the one before it blended towards the next when `t` falls between two (a window's
  // frames need not match the recording's); the last one after the track's end. Empty before the first.
  std::optional<GhostSample> at(double t) const;
  double endTime() const { return samples.empty() ? 0 : samples.back().time; }
};

class GhostTrackBuilder {
 public:
  // A track ends here however long its run went on: an hour of play, as the services server plays at most,
  // keeps a track to a few megabytes whatever a file says.
  static constexpr double kMaxSeconds = 3600;

  // The run's scene loaded in an engine of its own, ready to be played; an error says why it cannot be.
  static Result<std::unique_ptr<GhostTrackBuilder>> start(Engine& host, const InputRecording& run);
  ~GhostTrackBuilder();
  GhostTrackBuilder(const GhostTrackBuilder&) = delete;
  GhostTrackBuilder& operator=(const GhostTrackBuilder&) = delete;

  // Plays up to `frames` more recorded frames; true once the whole run (or kMaxSeconds of it) has been played
  // (the engine it played in is then let go).
  bool advance(size_t frames);
  bool done() const { return !rewind_; }
  const GhostTrack& track() const { return track_; }

 private:
  GhostTrackBuilder() = default;
  void sample();
  struct Listening;

  std::unique_ptr<RunRewind> rewind_;
  std::unique_ptr<Listening> listening_;
  double startTime_ = 0;
  GhostTrack track_;
};

}  // namespace bf
