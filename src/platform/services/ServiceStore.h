// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The local game services' saved state: the steps done of each achievement, the best scores of each
// leaderboard, the best score of each day's daily run and the player's lifetime statistics, in one SQLite
// file in the data folder.
//
// Each report is written at once (write-ahead log, full sync), so nothing reported before a crash is lost.
// While another program holds the file, a write waits only a small part of a frame for it: then the report is
// kept in memory, in order, and written as soon as the file is free (retryKept, each frame; the next write;
// when the store closes, which waits longer). What is still kept then goes to a file beside the database
// ("services.db.kept-PID-N"), which the next store opened on it takes up and writes.
//
// A damaged file, or one whose tables have another shape than the game's, is reported with an error line and
// set aside under a new name ("services.db.damaged-1", then -2, ...), and a new file is started; such a file
// is never emptied or written over. When no file can be opened at all (the folder cannot be written, say) the
// state is kept in memory for this run, with an error line. Statistics saturate at the bounds of a 64-bit
// integer.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/Sqlite.h"

namespace bf {

class Log;

class ServiceStore {
 public:
  static constexpr int kScoresKept = 100;  // best scores kept per leaderboard
  static constexpr int kRecentRunsKept = 5;

  ServiceStore(Log& log, std::string path);
  ~ServiceStore();
  ServiceStore(const ServiceStore&) = delete;
  ServiceStore& operator=(const ServiceStore&) = delete;

  // Adds `steps` (0 or more) to an achievement, never past `total`. The steps done after, or nullopt when the
  // report could not be saved (an error line says why).
  std::optional<int64_t> addSteps(std::string_view id, int64_t steps, int64_t total);
  // Raises an achievement to at least `steps` (never past `total`); progress never goes back.
  std::optional<int64_t> raiseSteps(std::string_view id, int64_t steps, int64_t total);
  // Steps done of one achievement (0 when it has none yet), and of every achievement with some.
  int64_t steps(std::string_view id);
  std::map<std::string, int64_t> allSteps();

  // Keeps a posted score if it is among the board's best; false when it could not be saved.
  bool addScore(std::string_view board, int64_t score);
  // The board's best distinct scores, highest first.
  std::vector<int64_t> topScores(std::string_view board, int limit);

  // Keeps `score` as the day's best daily-run score if it beats the one kept; false when it could not be
  // saved.
  bool addDailyScore(std::string_view day, int64_t score);
  // The best score of each day, the latest `limit` days first.
  std::vector<std::pair<std::string, int64_t>> dailyScores(int limit);

  // A change to one lifetime statistic: `value` is added to it, or, for a highest-so-far figure, kept when it
  // is higher than the one kept.
  struct StatChange {
    std::string name;
    int64_t value = 0;
    bool highest = false;
  };
  // Applies all the changes in one transaction: after a crash either all of them are saved or none. False
  // when they are not saved now: kept for later while the file is busy, or failed (an error line says why).
  bool changeStats(const std::vector<StatChange>& changes);
  // Every statistic kept, by name.
  std::map<std::string, int64_t> stats();
  // The points of a run that ended, kept among the last kRecentRunsKept; false when it could not be saved.
  bool addRecentRun(int64_t points);
  // The points of the last runs, the latest first.
  std::vector<int64_t> recentRuns();

  // Writes the reports kept while the file was busy, when it is free now; tries once every few calls unless
  // `now`. Called once a frame.
  void retryKept(bool now = false);
  size_t keptCount() const { return kept_.size(); }

  const std::string& path() const { return path_; }
  bool inMemory() const { return inMemory_; }
  // Where a damaged file was last set aside (empty when none was).
  const std::string& setAsidePath() const { return setAside_; }

 private:
  void open();
  int setUp(std::string& why);
  bool setAside(const std::string& why);
  void useMemory(const std::string& why);
  // Runs one operation; when it finds the file damaged, sets the file aside, starts a new one and runs it
  // again. A failure is logged, but a busy file's when `busyIsKept`.
  int attempt(const char* what, const std::function<int()>& op, bool busyIsKept = false);
  // Runs a write, described by its kind and values (so that it can be kept, even past this run), after the
  // ones kept, or keeps it when the file is busy. A kept write is made again from the start, so each is one
  // statement or one transaction. `after` gets the steps done after a steps write made now.
  int write(std::string what, nlohmann::json w, std::optional<int64_t>* after = nullptr);
  int apply(const nlohmann::json& w, std::optional<int64_t>* after = nullptr);
  int guarded(const char* what, const std::function<int()>& op);
  std::string keptList() const;
  void setKeptAside();
  void takeUpKept();
  // Runs one of the step-changing statements (id, steps, total) and reads the steps done after it.
  std::optional<int64_t> writeSteps(const char* op, const char* what, std::string_view id, int64_t steps,
                                    int64_t total);

  Log& log_;
  std::string path_;
  std::string setAside_;
  bool inMemory_ = false;
  sql::Database db_;
  struct Kept {
    std::string what;
    nlohmann::json write;
  };
  std::deque<Kept> kept_;
  int sinceRetry_ = 0;
};

}  // namespace bf
