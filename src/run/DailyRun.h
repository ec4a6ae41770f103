// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The daily run: one course a day, the same for every player. While a daily run is under way, each scene
// change (the play scene itself, then every course section it loads or lets go) seeds the engine's course
// random source from the day's seed at the end of the frame it was asked in, after the frame's last draw and
// before the new scene's first activations make theirs: the random sets, chance objects and spawners of every
// section draw the same that day whatever happened earlier in the run, and a retry that day meets the same
// course. The day is the UTC date, so that players everywhere share it; it is fixed when the run starts, so
// a run across midnight keeps its day.
//
// Made on first use by engine.system<DailyRun>(), kept for the engine's life; the main menu ends the daily
// run (DailyRunMenu).
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Engine.h"

namespace bf {

class DailyRun : public System {
 public:
  using Today = std::function<std::chrono::year_month_day()>;

  explicit DailyRun(Engine& engine);

  // The seed of a day's course and the day's key on the board ("2026-12-25").
  static uint64_t seedFor(std::chrono::year_month_day day);
  static std::string keyFor(std::chrono::year_month_day day);
  // Today's UTC date.
  static std::chrono::year_month_day utcToday();

  // Where today comes from (tests set a fixed date); utcToday by default.
  void setToday(Today today) { today_ = std::move(today); }

  // A daily run of today starts with the next scene change.
  void start() { startOn(today_()); }
  // A daily run of `day` (a retry of an earlier day's course, a replay) starts with the next scene change.
  // Only a run of today goes on the daily board: any day's course can be played again at any time, and an
  // earlier day's board would otherwise take practised runs long after the day was over.
  void startOn(std::chrono::year_month_day day);
  void end() { active_ = false; }
  bool active() const { return active_; }
  std::string todayKey() const { return keyFor(today_()); }
  // The key of the day being run; empty when none is.
  std::string dayKey() const { return active_ ? keyFor(day_) : std::string(); }

  // Keeps `score` as the day's best on the daily board when a daily run is under way.
  void postScore(int64_t score);

  void frameEnd() override;

 private:
  Engine& engine_;
  Today today_;
  bool active_ = false;
  bool seeded_ = false;   // the pending scene change has had its seed
  bool onBoard_ = false;  // the run began on its own day: its score goes on the daily board
  std::chrono::year_month_day day_{};
};

}  // namespace bf
