// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The server's store: players, runs and their replays, the boards, achievements and the verification queue,
// written once in SQL that SQLite and PostgreSQL both run, over a small pool of connections. The schema is
// versioned and brought up to date when the store opens (several servers starting at once take turns).
//
// The queue: a submitted run has a job row. A worker claims the oldest job whose lease has run out
// (PostgreSQL: FOR UPDATE SKIP LOCKED, so workers on any machine never wait for each other), under a lease; a
// worker that dies loses nothing, since the lease runs out and another worker claims the job again. Only the
// worker holding the lease can finish it, so a job is done once. A player's runs are verified in the order
// they came, since a run's starting upgrades are checked against what the player's earlier runs banked.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/SqlConnection.h"

namespace bf::server {

struct PlayerRecord {
  int64_t id = 0;
  std::string name;
  std::string tokenHash;  // the hash of the player's token, never the token
};

struct RunRecord {
  int64_t id = 0, playerId = 0, claimedScore = 0;
  std::string status;  // "queued", "verified" or "refused"
  std::string reason;  // why it was refused; "" otherwise
  std::optional<int64_t> score;
};

struct Job {
  int64_t runId = 0, playerId = 0, claimedScore = 0;
  int attempts = 0;  // this claim included
  std::string replay;
};

// What verification found.
struct Verdict {
  bool verified = false;
  std::string reason;
  int64_t score = 0;
  int64_t banked = 0;  // points the run banked, which pay for later runs' upgrades
  int character = -1;  // the character's board, -1 for none
  std::string daily;   // the daily run's day, "" for another run
  // Achievements the run unlocked (steps 0) or moved on (steps > 0), by identifier.
  std::vector<std::pair<std::string, int64_t>> achievements;
};

struct BoardEntry {
  int64_t rank = 0;
  std::string player;
  int64_t score = 0, run = 0;
};

struct AchievementRecord {
  std::string id;
  int64_t steps = 0;
  bool unlocked = false;
  std::string source;  // "run" (a verified run) or "report" (the game's own report)
};

class Store {
 public:
  static constexpr int kSchemaVersion = 3;
  // Opens `target` (a SQLite file or a postgresql:// URL) with `connections` connections and migrates it.
  // Throws SqlError.
  static std::unique_ptr<Store> open(const std::string& target, int connections);
  ~Store();

  Dialect dialect() const { return dialect_; }
  int schemaVersion();

  // Players. Names are unique without regard to case: `nameKey` is the name folded to lower case.
  std::optional<int64_t> createPlayer(const std::string& name, const std::string& nameKey,
                                      const std::string& tokenHash, int64_t nowMs);  // nullopt: name taken
  std::optional<PlayerRecord> player(int64_t id);
  bool renamePlayer(int64_t id, const std::string& name, const std::string& nameKey);  // false: name taken

  // Runs: the run and its job are written together. A run sent again with the same `runKey` (the game's own
  // id of the run, so that a run whose answer was lost is never counted twice) gives the run it made the
  // first time and adds nothing; "" for none.
  int64_t submitRun(int64_t playerId, int64_t claimedScore, const std::string& replay, int64_t nowMs,
                    const std::string& runKey = "");
  std::optional<int64_t> runWithKey(int64_t playerId, const std::string& runKey);
  std::optional<RunRecord> run(int64_t id);
  // The replay of a verified run; nullopt for another or none (a refused replay is never handed out).
  std::optional<std::string> verifiedReplay(int64_t runId);

  // The queue. A job claimed more than `maxAttempts` times (its workers died on it) is refused instead of
  // being handed out again.
  std::optional<Job> claimJob(const std::string& worker, int64_t nowMs, int64_t leaseMs, int maxAttempts);
  // Points the player's verified runs before `runId` banked.
  int64_t bankedBefore(int64_t playerId, int64_t runId);
  // Records the verdict, the boards and achievements, and removes the job, if `worker` still holds it; false
  // when its lease was lost (another worker has it now).
  bool finishJob(const Job& job, const std::string& worker, const Verdict& v, int64_t nowMs);
  // Gives a claimed job back untouched (a worker asked to stop before it began).
  void returnJob(const Job& job, const std::string& worker);
  int64_t queuedJobs();
  std::map<std::string, int64_t> runsByStatus();

  // Boards: "all", "daily/YYYY-MM-DD", "character/K"; a player's best verified run on each, best first (an
  // earlier run first on equal scores).
  std::vector<BoardEntry> board(const std::string& name, int64_t offset, int64_t limit);
  std::optional<BoardEntry> rankOf(const std::string& board, int64_t playerId);

  // Achievements: `steps` 0 unlocks; more moves an incremental one on, unlocked at `stepsToUnlock`.
  void recordAchievement(int64_t playerId, const std::string& id, int64_t steps, int64_t stepsToUnlock,
                         const std::string& source, int64_t nowMs);
  std::vector<AchievementRecord> achievements(int64_t playerId);
  // Steps to unlock each incremental achievement (the verifier's finishJob uses them), by identifier.
  void setAchievementSteps(std::map<std::string, int64_t> steps) { achievementSteps_ = std::move(steps); }

 private:
  Store(Dialect d, std::vector<std::unique_ptr<SqlConnection>> pool);
  void migrate();
  // Runs `fn` on a free connection, inside a transaction when `transaction`; rolls back when it throws.
  template <class F>
  auto with(bool transaction, F&& fn);
  void recordAchievementOn(SqlConnection& c, int64_t playerId, const std::string& id, int64_t steps,
                           int64_t stepsToUnlock, const std::string& source, int64_t nowMs);

  Dialect dialect_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<SqlConnection>> free_;
  std::map<std::string, int64_t> achievementSteps_;
};

}  // namespace bf::server
