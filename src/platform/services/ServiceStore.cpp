// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/ServiceStore.h"

#include <filesystem>

#include <unistd.h>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"

namespace bf {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateSteps =
    "CREATE TABLE IF NOT EXISTS achievement_steps (id TEXT PRIMARY KEY NOT NULL, steps INTEGER NOT NULL)";
constexpr const char* kCreateScores =
    "CREATE TABLE IF NOT EXISTS leaderboard_scores (board TEXT NOT NULL, score INTEGER NOT NULL, "
    "PRIMARY KEY (board, score))";
constexpr const char* kCreateDaily =
    "CREATE TABLE IF NOT EXISTS daily_scores (day TEXT PRIMARY KEY NOT NULL, score INTEGER NOT NULL)";
constexpr const char* kCreateStats =
    "CREATE TABLE IF NOT EXISTS lifetime_stats (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
constexpr const char* kAddDaily =
    "INSERT INTO daily_scores (day, score) VALUES (?1, ?2) "
    "ON CONFLICT (day) DO UPDATE SET score = max(score, excluded.score)";
constexpr const char* kDailyScores = "SELECT day, score FROM daily_scores ORDER BY day DESC LIMIT ?1";
constexpr const char* kAddStat =
    "INSERT INTO lifetime_stats (name, value) VALUES (?1, ?2) "
    "ON CONFLICT (name) DO UPDATE SET value = CASE "
    "WHEN excluded.value > 0 AND value > 9223372036854775807 - excluded.value THEN 9223372036854775807 "
    "WHEN excluded.value < 0 AND value < -9223372036854775808 - excluded.value THEN -9223372036854775808 "
    "ELSE value + excluded.value END";
constexpr const char* kHighestStat =
    "INSERT INTO lifetime_stats (name, value) VALUES (?1, ?2) "
    "ON CONFLICT (name) DO UPDATE SET value = max(value, excluded.value)";
constexpr const char* kStats = "SELECT name, value FROM lifetime_stats";
constexpr const char* kCreateRecent =
    "CREATE TABLE IF NOT EXISTS recent_runs (run INTEGER PRIMARY KEY AUTOINCREMENT, points INTEGER NOT NULL)";
constexpr const char* kAddRecent = "INSERT INTO recent_runs (points) VALUES (?1)";
constexpr const char* kTrimRecent =
    "DELETE FROM recent_runs WHERE run NOT IN (SELECT run FROM recent_runs ORDER BY run DESC LIMIT ?1)";
constexpr const char* kRecent = "SELECT points FROM recent_runs ORDER BY run DESC LIMIT ?1";
constexpr const char* kAddSteps =
    "INSERT INTO achievement_steps (id, steps) VALUES (?1, min(?2, ?3)) "
    "ON CONFLICT (id) DO UPDATE SET steps = min(steps + ?2, ?3) RETURNING steps";
constexpr const char* kRaiseSteps =
    "INSERT INTO achievement_steps (id, steps) VALUES (?1, min(?2, ?3)) "
    "ON CONFLICT (id) DO UPDATE SET steps = max(steps, excluded.steps) RETURNING steps";
constexpr const char* kSteps = "SELECT steps FROM achievement_steps WHERE id = ?1";
constexpr const char* kAllSteps = "SELECT id, steps FROM achievement_steps";
constexpr const char* kAddScore = "INSERT OR IGNORE INTO leaderboard_scores (board, score) VALUES (?1, ?2)";
constexpr const char* kTrimScores =
    "DELETE FROM leaderboard_scores WHERE board = ?1 AND score < (SELECT min(score) FROM "
    "(SELECT score FROM leaderboard_scores WHERE board = ?1 ORDER BY score DESC LIMIT ?2))";
constexpr const char* kTopScores =
    "SELECT score FROM leaderboard_scores WHERE board = ?1 ORDER BY score DESC LIMIT ?2";
// Every statement the store runs on its tables: a file where one of them does not prepare has tables of
// another shape (another program's, or an older design), in which every write would fail.
constexpr const char* kAllStatements[] = {kAddDaily,   kDailyScores, kAddStat,   kHighestStat, kStats,
                                          kAddSteps,   kRaiseSteps,  kSteps,     kAllSteps,    kAddScore,
                                          kTrimScores, kTopScores,   kAddRecent, kTrimRecent,  kRecent};

// What a write may wait for another program holding the file: a small part of a frame. A write that finds it
// busy longer is kept and made later; at the end, the kept writes may wait longer.
constexpr int kFrameBusyMs = 4, kClosingBusyMs = 1000;
// How many calls of retryKept() go by between two tries while writes are kept (one call a frame).
constexpr int kRetryEvery = 30;
// The largest file of kept changes taken up: thousands of deaths' worth.
constexpr size_t kMaxKeptFileBytes = 4 << 20;

}  // namespace

ServiceStore::ServiceStore(Log& log, std::string path) : log_(log), path_(std::move(path)) {
  open();
  if (!inMemory_) takeUpKept();
}

ServiceStore::~ServiceStore() {
  if (kept_.empty()) return;
  db_.setBusyTimeout(kClosingBusyMs);
  retryKept(true);
  if (!kept_.empty()) setKeptAside();
}

void ServiceStore::open() {
  for (int round = 0; round < 2; ++round) {
    std::string why;
    int code = db_.open(path_, kFrameBusyMs);
    if (sql::isDone(code))
      code = setUp(why);
    else
      why = db_.errorMessage();
    if (sql::isDone(code)) return;
    db_.close();
    if (round == 0 && sql::isDamaged(code)) {
      if (setAside(why)) continue;
      why = "it is damaged and could not be set aside";
    }
    useMemory(why);
    return;
  }
}

int ServiceStore::setUp(std::string& why) {
  // Check before anything is written, so that a damaged file is set aside exactly as it was found.
  std::string check;
  int code = db_.textOf("PRAGMA quick_check", check);
  if (!sql::isDone(code)) {
    why = db_.errorMessage();
    return code;
  }
  if (check != "ok") {
    why = check;
    return sql::kCorrupt;
  }
  std::string mode;
  code = db_.textOf("PRAGMA journal_mode = WAL", mode);
  if (sql::isDone(code) && mode != "wal" && mode != "memory")
    log_.warning("[services] " + path_ + ": the write-ahead log is not available here (journal mode " + mode +
                 ")");
  for (const char* s : {"PRAGMA synchronous = FULL", kCreateSteps, kCreateScores, kCreateDaily, kCreateStats,
                        kCreateRecent}) {
    if (!sql::isDone(code)) break;
    code = db_.run(s);
  }
  if (!sql::isDone(code)) {
    why = db_.errorMessage();
    return code;
  }
  for (const char* s : kAllStatements)
    if (sql::Statement st = db_.prepare(s); !st.ok()) {
      why = "its tables are not the game's: " + db_.errorMessage();
      return sql::kCorrupt;
    }
  return code;
}

bool ServiceStore::setAside(const std::string& why) {
  // The file must be released before the rename, which some platforms refuse while it is open.
  db_.close();
  std::error_code ec;
  std::string target;
  // Takes the first free number, so with -1 and -2 present the file becomes -3 and earlier ones
  // are kept.
  for (int n = 1;; ++n) {
    target = path_ + ".damaged-" + std::to_string(n);
    if (!fs::exists(target, ec)) break;
  }
  fs::rename(path_, target, ec);
  if (ec) {
    log_.error("[services] " + path_ + " is damaged (" + why +
               ") and could not be set aside: " + ec.message());
    return false;
  }
  // The log beside it may hold the last writes: it goes with the file. The shared-memory index is rebuilt.
  if (fs::exists(path_ + "-wal", ec)) fs::rename(path_ + "-wal", target + "-wal", ec);
  fs::remove(path_ + "-shm", ec);
  setAside_ = target;
  log_.error("[services] " + path_ + " is damaged (" + why + "); it was set aside as " + target +
             " and a new one was started");
  return true;
}

void ServiceStore::useMemory(const std::string& why) {
  log_.error("[services] cannot use " + path_ + " (" + why +
             "); achievements and scores are kept in memory for this run only");
  inMemory_ = true;
  std::string ignored;
  (void)db_.open(":memory:", kFrameBusyMs);
  (void)setUp(ignored);
}

int ServiceStore::write(std::string what, nlohmann::json w, std::optional<int64_t>* after) {
  if (!kept_.empty()) retryKept(true);
  int code = kept_.empty() ? attempt(
                                 what.c_str(), [&] { return apply(w, after); }, true)
                           : sql::kBusy;
  if (sql::isBusy(code)) {
    if (kept_.empty())
      log_.info("[services] " + path_ +
                " is busy (another program holds it): what the game reports is kept and "
                "saved as soon as it is free");
    kept_.push_back({std::move(what), std::move(w)});
  }
  return code;
}

void ServiceStore::retryKept(bool now) {
  if (kept_.empty() || (!now && ++sinceRetry_ < kRetryEvery)) return;
  sinceRetry_ = 0;
  const size_t before = kept_.size();
  while (!kept_.empty()) {
    int code = attempt(
        kept_.front().what.c_str(), [&] { return apply(kept_.front().write); }, true);
    if (sql::isBusy(code)) return;
    kept_.pop_front();
  }
  log_.info("[services] " + path_ + " is free again: the " + std::to_string(before) +
            " changes kept are saved");
}

std::string ServiceStore::keptList() const {
  std::string out;
  for (const Kept& k : kept_) out += (out.empty() ? "" : ", ") + k.what;
  return out;
}

// The writes still kept when the store closes go to a file beside the database, which the next store to open
// it takes up (and removes) and writes as its own; it is claimed by a rename, so that two games starting at
// once do not both take it.
void ServiceStore::setKeptAside() {
  nlohmann::json list = nlohmann::json::array();
  for (const Kept& k : kept_) list.push_back({{"what", k.what}, {"write", k.write}});
  const std::string text = list.dump();
  const auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  // A name of its own, never one another store set aside and nothing has taken up yet.
  std::string file;
  Status s;
  for (int n = 1;; ++n) {
    file = path_ + ".kept-" + std::to_string(::getpid()) + "-" + std::to_string(n);
    auto made = createFile(file, bytes);
    if (!made) s = Status::fail(made.error());
    if (!made || made.value()) break;
  }
  if (s)
    log_.warning("[services] " + path_ + " stayed busy (another program holds it): the " +
                 std::to_string(kept_.size()) + " changes kept are in " + file +
                 ", to be saved at the next start");
  else
    log_.error("[services] " + path_ +
               " stayed busy (another program holds it) and the changes kept could not be "
               "set aside (" +
               s.error() + "): " + keptList() + " are lost");
}

void ServiceStore::takeUpKept() {
  const fs::path folder =
      fs::path(path_).parent_path().empty() ? fs::path(".") : fs::path(path_).parent_path();
  const std::string prefix = fs::path(path_).filename().string() + ".kept-";
  std::error_code ec;
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (std::string name = e.path().filename().string(); name.starts_with(prefix) && !name.ends_with(".tmp"))
      found.push_back(e.path().string());
  for (const std::string& file : found) {
    const std::string claimed = file + ".taken-" + std::to_string(::getpid()) + ".tmp";
    if (::rename(file.c_str(), claimed.c_str()) != 0) continue;  // another game took it first
    auto text = readRegularFile(claimed, kMaxKeptFileBytes);
    ::unlink(claimed.c_str());
    const nlohmann::json list = text ? nlohmann::json::parse(text.value(), nullptr, false) : nlohmann::json();
    size_t taken = 0;
    if (list.is_array())
      for (const auto& k : list)
        if (k.is_object() && k.contains("what") && k["what"].is_string() && k.contains("write") &&
            k["write"].is_object()) {
          kept_.push_back({k["what"].get<std::string>(), k["write"]});
          ++taken;
        }
    if (taken > 0 && taken == list.size())
      log_.info("[services] " + std::to_string(taken) + " changes kept by an earlier run from " + file +
                " are saved now");
    else
      log_.warning("[services] " + file + " cannot be read whole (" +
                   (text ? "not the game's" : text.error()) + "): " + std::to_string(taken) +
                   " changes taken from it");
  }
  retryKept(true);
}

// A write taken up from a file another run set aside may be malformed: it is dropped, with a line, as done.
int ServiceStore::guarded(const char* what, const std::function<int()>& op) {
  try {
    return op();
  } catch (const std::exception& e) {
    log_.warning("[services] a kept change (" + std::string(what) +
                 ") is malformed and dropped: " + e.what());
    return 0;
  }
}

int ServiceStore::attempt(const char* what, const std::function<int()>& op, bool busyIsKept) {
  int code = guarded(what, op);
  if (sql::isDamaged(code) && !inMemory_) {
    std::string why = db_.errorMessage();
    if (setAside(why))
      open();
    else
      useMemory("it is damaged and could not be set aside");
    code = guarded(what, op);
  }
  if (!sql::isDone(code) && !(busyIsKept && sql::isBusy(code)))
    log_.error("[services] " + path_ + ": could not " + what + ": " + db_.errorMessage());
  // A transaction the operation began goes, so that a write kept for later starts afresh; with none open this
  // does nothing.
  if (!sql::isDone(code)) (void)db_.run("ROLLBACK");
  return code;
}

std::optional<int64_t> ServiceStore::addSteps(std::string_view id, int64_t steps, int64_t total) {
  return writeSteps("steps", "save achievement steps", id, steps, total);
}

std::optional<int64_t> ServiceStore::raiseSteps(std::string_view id, int64_t steps, int64_t total) {
  return writeSteps("raise", "save achievement progress", id, steps, total);
}

std::optional<int64_t> ServiceStore::writeSteps(const char* op, const char* what, std::string_view id,
                                                int64_t steps, int64_t total) {
  std::optional<int64_t> after;
  int code = write(what, {{"op", op}, {"id", id}, {"steps", steps}, {"total", total}}, &after);
  if (!sql::isDone(code)) return std::nullopt;
  return after;
}

// A failed read also gives 0, like an achievement without a row; only the log tells them apart.
int64_t ServiceStore::steps(std::string_view id) {
  int64_t n = 0;
  (void)attempt("read achievement steps", [&] {
    sql::Statement s = db_.prepare(kSteps);
    s.bind(1, id);
    if (!s.step()) return s.code();
    n = s.int64At(0);
    return s.run();
  });
  return n;
}

std::map<std::string, int64_t> ServiceStore::allSteps() {
  std::map<std::string, int64_t> out;
  (void)attempt("read achievements", [&] {
    // An earlier run may have added rows before it met the damage; they must not mix with those of
    // the new file.
    out.clear();
    sql::Statement s = db_.prepare(kAllSteps);
    while (s.step()) out[s.textAt(0)] = s.int64At(1);
    return s.code();
  });
  return out;
}

bool ServiceStore::addScore(std::string_view board, int64_t score) {
  return sql::isDone(write("save a score", {{"op", "score"}, {"board", board}, {"score", score}}));
}

std::vector<int64_t> ServiceStore::topScores(std::string_view board, int limit) {
  std::vector<int64_t> out;
  (void)attempt("read scores", [&] {
    out.clear();
    sql::Statement s = db_.prepare(kTopScores);
    s.bind(1, board).bind(2, int64_t(limit));
    while (s.step()) out.push_back(s.int64At(0));
    return s.code();
  });
  return out;
}

bool ServiceStore::addDailyScore(std::string_view day, int64_t score) {
  return sql::isDone(write("save a daily-run score", {{"op", "daily"}, {"day", day}, {"score", score}}));
}

std::vector<std::pair<std::string, int64_t>> ServiceStore::dailyScores(int limit) {
  std::vector<std::pair<std::string, int64_t>> out;
  (void)attempt("read daily-run scores", [&] {
    out.clear();
    sql::Statement s = db_.prepare(kDailyScores);
    s.bind(1, int64_t(limit));
    while (s.step()) out.emplace_back(s.textAt(0), s.int64At(1));
    return s.code();
  });
  return out;
}

bool ServiceStore::changeStats(const std::vector<StatChange>& changes) {
  nlohmann::json list = nlohmann::json::array();
  for (const StatChange& c : changes) list.push_back({c.name, c.value, c.highest});
  return sql::isDone(write("save the lifetime statistics", {{"op", "stats"}, {"changes", list}}));
}

int ServiceStore::apply(const nlohmann::json& w, std::optional<int64_t>* after) {
  const std::string op = w.at("op").get<std::string>();
  if (op == "steps" || op == "raise") {
    sql::Statement s = db_.prepare(op == "steps" ? kAddSteps : kRaiseSteps);
    s.bind(1, w.at("id").get<std::string>())
        .bind(2, w.at("steps").get<int64_t>())
        .bind(3, w.at("total").get<int64_t>());
    if (!s.step()) return s.code();
    if (after) *after = s.int64At(0);
    return s.run();
  }
  if (op == "score") {
    const std::string board = w.at("board").get<std::string>();
    sql::Statement add = db_.prepare(kAddScore);
    add.bind(1, board).bind(2, w.at("score").get<int64_t>());
    int c = add.run();
    if (!sql::isDone(c)) return c;
    sql::Statement trim = db_.prepare(kTrimScores);
    trim.bind(1, board).bind(2, int64_t(kScoresKept));
    return trim.run();
  }
  if (op == "daily") {
    sql::Statement s = db_.prepare(kAddDaily);
    s.bind(1, w.at("day").get<std::string>()).bind(2, w.at("score").get<int64_t>());
    return s.run();
  }
  if (op == "recent") {
    sql::Statement add = db_.prepare(kAddRecent);
    add.bind(1, w.at("points").get<int64_t>());
    int c = add.run();
    if (!sql::isDone(c)) return c;
    sql::Statement trim = db_.prepare(kTrimRecent);
    trim.bind(1, int64_t(kRecentRunsKept));
    return trim.run();
  }
  if (op != "stats") throw std::invalid_argument("unknown write \"" + op + "\"");
  int c = db_.run("BEGIN IMMEDIATE");
  for (const auto& change : w.at("changes")) {
    if (!sql::isDone(c)) break;
    sql::Statement s = db_.prepare(change.at(2).get<bool>() ? kHighestStat : kAddStat);
    s.bind(1, change.at(0).get<std::string>()).bind(2, change.at(1).get<int64_t>());
    c = s.run();
  }
  if (sql::isDone(c)) c = db_.run("COMMIT");
  return c;
}

bool ServiceStore::addRecentRun(int64_t points) {
  return sql::isDone(write("save a run's points", {{"op", "recent"}, {"points", points}}));
}

std::vector<int64_t> ServiceStore::recentRuns() {
  std::vector<int64_t> out;
  (void)attempt("read the recent runs", [&] {
    out.clear();
    sql::Statement s = db_.prepare(kRecent);
    s.bind(1, int64_t(kRecentRunsKept));
    while (s.step()) out.push_back(s.int64At(0));
    return s.code();
  });
  return out;
}

std::map<std::string, int64_t> ServiceStore::stats() {
  std::map<std::string, int64_t> out;
  (void)attempt("read the lifetime statistics", [&] {
    out.clear();
    sql::Statement s = db_.prepare(kStats);
    while (s.step()) out[s.textAt(0)] = s.int64At(1);
    return s.code();
  });
  return out;
}

}  // namespace bf
