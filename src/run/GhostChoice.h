// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which runs a run races as ghosts (Ghost.h), one per engine (engine.system<GhostChoice>()):
// - "retry this course" (the run-end screen, the replays list): the next run plays a kept run's course again
//   (its seed, and its day for a daily run) with that run as its ghost;
// - a daily run: your best run of the day (kept as Replays/daily-YYYY-MM-DD.bfr as each daily run is kept)
//   and, online, the day's leader, downloaded from the services server once a day.
// A ghost is raced only on its own course: fitsCourse() refuses another, naming both.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/InputRecording.h"
#include "platform/core/Result.h"

namespace bf {

struct GhostRun {
  std::string name;  // shown beside it
  std::string from;  // where it came from, for messages: a file, or the board and run it was downloaded from
  InputRecording run;
};

class GhostChoice : public System {
 public:
  explicit GhostChoice(Engine& engine) : engine_(engine) {}

  // The next run plays `ghost`'s course with it as the ghost: loads its scene. An error (its day or scene
  // cannot be played) says why and leaves things as they were.
  Status retryCourse(GhostRun ghost);
  // As a run starts (its recorder): the seed of the course being retried, if the run is a retry. The retry
  // is then the run's own, for its ghost to read, until the next run starts.
  std::optional<uint64_t> startRun();
  const GhostRun* retried() const { return racing_ ? &*racing_ : nullptr; }

  // The day's leader once downloaded; `asked` is set as the download is asked for, so that it is asked once.
  const GhostRun* leader(const std::string& day) const;
  void setLeader(const std::string& day, GhostRun ghost);
  bool leaderAsked(const std::string& day) const { return askedDay_ == day; }
  void askLeader(const std::string& day) { askedDay_ = day; }

  // Your best daily run of `day` as kept in the data folder.
  static std::string dailyBestPath(Engine& engine, const std::string& day);

 private:
  Engine& engine_;
  std::optional<GhostRun> pending_, racing_;
  std::string leaderDay_, askedDay_;
  std::optional<GhostRun> leader_;
};

// Whether `ghost` was played on the course of the run `live` records: the same day for a daily run, the same
// seed for any other. The error says which course each is on.
Status fitsCourse(const InputRecording& ghost, const InputRecording& live);

}  // namespace bf
