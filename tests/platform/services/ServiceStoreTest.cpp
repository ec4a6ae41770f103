// SPDX-License-Identifier: GPL-3.0-or-later
// The local services' database: steps and scores kept on disk, write-ahead log with full sync, and a damaged
// or unusable file reported without losing it.
#include <gmock/gmock.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

#include "EngineFixture.h"
#include "platform/core/Log.h"
#include "platform/services/ServiceStore.h"

namespace bf::test {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string errorsOf(const Log& log) {
  std::string out;
  for (const auto& l : log.captured())
    if (l.level == LogLevel::Error) out += l.text + "\n";
  return out;
}

}  // namespace

class ServiceStoreTest : public ::testing::Test {
 protected:
  std::string path() const { return dir.str() + "/services.db"; }
  TempDir dir;
  Log log;
};

TEST_F(ServiceStoreTest, StepsAddUpToTheirTotalAndProgressNeverGoesBack) {
  ServiceStore store(log, path());
  EXPECT_EQ(store.addSteps("a", 0, 10), 0);
  EXPECT_EQ(store.addSteps("a", 4, 10), 4);
  EXPECT_EQ(store.addSteps("a", 4, 10), 8);
  EXPECT_EQ(store.addSteps("a", 4, 10), 10);  // never past the total
  EXPECT_EQ(store.raiseSteps("b", 3, 10), 3);
  EXPECT_EQ(store.raiseSteps("b", 1, 10), 3);  // a lower progress report leaves it where it is
  EXPECT_EQ(store.raiseSteps("b", 50, 10), 10);
  EXPECT_EQ(store.steps("a"), 10);
  EXPECT_EQ(store.steps("none"), 0);
  EXPECT_EQ(store.allSteps(), (std::map<std::string, int64_t>{{"a", 10}, {"b", 10}}));
  EXPECT_EQ(errorsOf(log), "");
}

TEST_F(ServiceStoreTest, KeepsTheBestDistinctScoresOfEachBoard) {
  ServiceStore store(log, path());
  for (int64_t s : {int64_t(5), int64_t(9), int64_t(5), int64_t(1) << 40, int64_t(-3)})
    EXPECT_TRUE(store.addScore("lb", s));
  EXPECT_TRUE(store.addScore("other", 100));
  EXPECT_THAT(store.topScores("lb", 10), ElementsAre(int64_t(1) << 40, 9, 5, -3));
  EXPECT_THAT(store.topScores("lb", 2), ElementsAre(int64_t(1) << 40, 9));

  for (int s = 0; s < ServiceStore::kScoresKept + 20; ++s) EXPECT_TRUE(store.addScore("many", s));
  auto kept = store.topScores("many", 1000);
  ASSERT_EQ(kept.size(), size_t(ServiceStore::kScoresKept));
  EXPECT_EQ(kept.front(), ServiceStore::kScoresKept + 19);
  EXPECT_EQ(kept.back(), 20);
}

TEST_F(ServiceStoreTest, KeepsTheBestScoreOfEachDayLatestDayFirst) {
  {
    ServiceStore store(log, path());
    EXPECT_TRUE(store.addDailyScore("2026-12-24", 40));
    EXPECT_TRUE(store.addDailyScore("2026-12-25", 12));
    EXPECT_TRUE(store.addDailyScore("2026-12-25", 30));
    EXPECT_TRUE(store.addDailyScore("2026-12-25", 7));  // a worse run leaves the day's best
    EXPECT_TRUE(store.addDailyScore("2026-12-23", 5));
    EXPECT_THAT(store.dailyScores(2), ElementsAre(std::pair<std::string, int64_t>("2026-12-25", 30),
                                                  std::pair<std::string, int64_t>("2026-12-24", 40)));
  }
  ServiceStore again(log, path());
  EXPECT_EQ(again.dailyScores(10).size(), 3u);
  EXPECT_EQ(errorsOf(log), "");
}

// The player's own recent runs (the statistics panel's, not a board's): the last few, latest first, kept
// across sessions.
TEST_F(ServiceStoreTest, KeepsTheLastRunsLatestFirst) {
  {
    ServiceStore store(log, path());
    EXPECT_THAT(store.recentRuns(), ::testing::IsEmpty());
    for (int points : {3, 19, 5, 8, 0, 12, 7}) EXPECT_TRUE(store.addRecentRun(points));
  }
  ServiceStore again(log, path());
  EXPECT_THAT(again.recentRuns(), ElementsAre(7, 12, 0, 8, 5));
  EXPECT_EQ(errorsOf(log), "");
}

TEST_F(ServiceStoreTest, StatisticsAddUpAndKeepTheirHighestAcrossSessions) {
  {
    ServiceStore store(log, path());
    EXPECT_TRUE(store.changeStats({{"deaths", 1}, {"points", 30}, {"best", 30, true}}));
    EXPECT_TRUE(store.changeStats({{"deaths", 1}, {"points", 12}, {"best", 12, true}}));
  }
  ServiceStore again(log, path());
  EXPECT_TRUE(again.changeStats({{"deaths", 1}, {"best", 31, true}}));
  EXPECT_EQ(again.stats(), (std::map<std::string, int64_t>{{"best", 31}, {"deaths", 3}, {"points", 42}}));
  EXPECT_EQ(errorsOf(log), "");
}

// While another program holds the write lock, a report waits only a small part of a frame (a death makes a
// dozen of them), is kept in order, and is written whole once the file is free: by the next write, by the
// frame's retry, or when the store closes. Nothing is lost and nothing is logged as an error.
TEST_F(ServiceStoreTest, ReportsMadeWhileAnotherProgramHoldsTheFileAreKeptAndWrittenLater) {
  sql::Database other;
  std::thread release;
  auto holdTheFile = [&] {
    ASSERT_TRUE(sql::isDone(other.open(path(), 0)));
    ASSERT_TRUE(sql::isDone(other.run("BEGIN IMMEDIATE")));
  };
  {
    ServiceStore store(log, path());
    ASSERT_TRUE(store.changeStats({{"deaths", 1}, {"points", 5}}));
    holdTheFile();
    const auto start = std::chrono::steady_clock::now();
    for (int death = 0; death < 10; ++death) {
      EXPECT_FALSE(store.changeStats({{"deaths", 1}, {"points", 5}, {"best", 5 + death, true}}));
      EXPECT_FALSE(store.addSteps("a", 1, 100).has_value());
      EXPECT_FALSE(store.addScore("lb", death));
    }
    // A loose bound: each write waiting its old two seconds would take forty.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(store.keptCount(), 30u);
    EXPECT_EQ(store.stats(), (std::map<std::string, int64_t>{{"deaths", 1}, {"points", 5}}));
    store.retryKept(true);
    EXPECT_EQ(store.keptCount(), 30u);  // still held

    ASSERT_TRUE(sql::isDone(other.run("ROLLBACK")));
    for (int frame = 0; frame < 30 && store.keptCount() > 0; ++frame) store.retryKept();
    EXPECT_EQ(store.keptCount(), 0u);
    EXPECT_EQ(store.stats(), (std::map<std::string, int64_t>{{"best", 14}, {"deaths", 11}, {"points", 55}}));
    EXPECT_EQ(store.steps("a"), 10);
    EXPECT_EQ(store.topScores("lb", 3), (std::vector<int64_t>{9, 8, 7}));

    // Held again, and freed only after the game has closed its store: the closing waits for it.
    holdTheFile();
    EXPECT_FALSE(store.changeStats({{"deaths", 1}}));
    release = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      (void)other.run("ROLLBACK");
    });
  }
  release.join();
  EXPECT_EQ(ServiceStore(log, path()).stats()["deaths"], 12);

  // Held past the store's closing: what is still kept waits beside the file for the next store opened on it.
  holdTheFile();
  {
    ServiceStore store(log, path());
    EXPECT_FALSE(store.changeStats({{"deaths", 1}, {"points", 7}}));
  }
  ASSERT_TRUE(sql::isDone(other.run("ROLLBACK")));
  const std::string aside = path() + ".kept-" + std::to_string(::getpid()) + "-1";
  EXPECT_TRUE(fs::exists(aside));
  {
    ServiceStore next(log, path());
    EXPECT_EQ(next.stats()["deaths"], 13);
    EXPECT_EQ(next.stats()["points"], 62);
  }
  EXPECT_FALSE(fs::exists(aside));
  EXPECT_EQ(ServiceStore(log, path()).stats()["deaths"], 13);  // taken up once
  EXPECT_EQ(errorsOf(log), "");
  EXPECT_TRUE(log.contains("[services] " + path() +
                           " is busy (another program holds it): what the game reports "
                           "is kept and saved as soon as it is free"));
}

// A file whose tables are not the game's (another program's, an older design) would fail every write: it is
// set aside as a damaged one is, and a new one is started.
TEST_F(ServiceStoreTest, AFileWhoseTablesHaveAnotherShapeIsSetAside) {
  for (const char* table : {"CREATE TABLE lifetime_stats (x)", "CREATE TABLE achievement_steps (id, steps)",
                            "CREATE TABLE leaderboard_scores (board TEXT, points INTEGER)"}) {
    SCOPED_TRACE(table);
    TempDir d;
    const std::string p = d.str() + "/services.db";
    {
      sql::Database other;
      ASSERT_TRUE(sql::isDone(other.open(p, 0)));
      ASSERT_TRUE(sql::isDone(other.run(table)));
    }
    Log l;
    ServiceStore store(l, p);
    EXPECT_EQ(store.setAsidePath(), p + ".damaged-1");
    EXPECT_THAT(errorsOf(l), HasSubstr("its tables are not the game's"));
    EXPECT_TRUE(store.changeStats({{"deaths", 1}}));
    EXPECT_EQ(store.addSteps("a", 1, 5), 1);
    EXPECT_TRUE(store.addScore("lb", 3));
    EXPECT_EQ(store.stats()["deaths"], 1);
    EXPECT_THAT(errorsOf(l), Not(HasSubstr("could not")));
  }
}

// A statistic added past the largest 64-bit whole number stays there, an integer, instead of turning into a
// rounded floating-point value.
TEST_F(ServiceStoreTest, AStatisticSaturatesAtTheLargestWholeNumber) {
  ServiceStore store(log, path());
  const int64_t top = std::numeric_limits<int64_t>::max();
  ASSERT_TRUE(store.changeStats({{"distance", top - 1}}));
  ASSERT_TRUE(store.changeStats({{"distance", 5}}));
  EXPECT_EQ(store.stats()["distance"], top);
  ASSERT_TRUE(store.changeStats({{"distance", -1}}));
  EXPECT_EQ(store.stats()["distance"], top - 1);
  sql::Database other;
  ASSERT_TRUE(sql::isDone(other.open(path(), 0)));
  std::string type;
  ASSERT_TRUE(sql::isDone(other.textOf("SELECT typeof(value) FROM lifetime_stats", type)));
  EXPECT_EQ(type, "integer");
}

TEST_F(ServiceStoreTest, WritesReachTheFileAtOnceThroughAWriteAheadLogWithFullSync) {
  ServiceStore store(log, path());
  ASSERT_TRUE(store.addSteps("a", 2, 10));
  ASSERT_TRUE(store.addScore("lb", 7));
  EXPECT_FALSE(store.inMemory());

  // A second connection, as another run of the game would open it while this one still holds the file.
  sql::Database other;
  ASSERT_TRUE(sql::isDone(other.open(path(), 0)));
  std::string mode;
  ASSERT_TRUE(sql::isDone(other.textOf("PRAGMA journal_mode", mode)));
  EXPECT_EQ(mode, "wal");
  std::string steps;
  ASSERT_TRUE(sql::isDone(other.textOf("SELECT steps FROM achievement_steps WHERE id = 'a'", steps)));
  EXPECT_EQ(steps, "2");
  EXPECT_TRUE(fs::exists(path() + "-wal"));
}

TEST_F(ServiceStoreTest, ValuesAreBoundNeverSpliced) {
  ServiceStore store(log, path());
  const std::string hostile = "x'); DROP TABLE achievement_steps; --";
  EXPECT_EQ(store.addSteps(hostile, 3, 10), 3);
  EXPECT_TRUE(store.addScore(hostile, 1));
  EXPECT_EQ(store.steps(hostile), 3);
  EXPECT_EQ(store.allSteps().size(), 1u);
  EXPECT_THAT(store.topScores(hostile, 5), ElementsAre(1));
  EXPECT_TRUE(store.addDailyScore(hostile, 2));
  EXPECT_TRUE(store.changeStats({{hostile, 4}}));
  EXPECT_EQ(store.dailyScores(5).front().first, hostile);
  EXPECT_EQ(store.stats()[hostile], 4);
}

// A damaged file is set aside exactly as it was found and a new one is started; a second damage does not
// overwrite the first one set aside.
TEST_F(ServiceStoreTest, ADamagedFileIsReportedAndSetAsideNeverEmptied) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> damage;
  } cases[] = {
      {"not a database at all",
       [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(8192, 'z'); }},
      {"a database with a scrambled page",
       [](const std::string& p) {
         {
           Log quiet;
           ServiceStore s(quiet, p);
           for (int i = 0; i < 400; ++i) (void)s.addSteps("achievement number " + std::to_string(i), i, 1000);
         }
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(4096 + 16);
         f << std::string(2000, '\x7f');
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    std::string p = d.str() + "/services.db";
    c.damage(p);
    std::string damagedBytes = readAll(p);

    Log l;
    ServiceStore store(l, p);
    EXPECT_EQ(store.setAsidePath(), p + ".damaged-1");
    EXPECT_EQ(readAll(p + ".damaged-1"), damagedBytes);
    EXPECT_THAT(errorsOf(l), HasSubstr("[services] " + p + " is damaged"));
    EXPECT_THAT(errorsOf(l), HasSubstr("set aside as " + p + ".damaged-1"));
    EXPECT_FALSE(store.inMemory());
    EXPECT_EQ(store.addSteps("a", 1, 5), 1);
    EXPECT_EQ(store.steps("a"), 1);
  }

  std::ofstream(path(), std::ios::binary) << std::string(8192, 'q');
  std::ofstream(path() + ".damaged-1", std::ios::binary) << "first";
  ServiceStore again(log, path());
  EXPECT_EQ(again.setAsidePath(), path() + ".damaged-2");
  EXPECT_EQ(readAll(path() + ".damaged-1"), "first");
}

TEST_F(ServiceStoreTest, AFileThatCannotBeOpenedKeepsTheRunGoingInMemory) {
  fs::create_directories(path());  // a folder where the file should be
  ServiceStore store(log, path());
  EXPECT_TRUE(store.inMemory());
  EXPECT_THAT(errorsOf(log), HasSubstr("kept in memory for this run only"));
  EXPECT_TRUE(fs::is_directory(path()));
  EXPECT_EQ(store.addSteps("a", 2, 5), 2);
  EXPECT_EQ(store.steps("a"), 2);
}

// The game does not follow a link in the database's place; the message says that is why, and the file the
// link points at is left alone.
TEST_F(ServiceStoreTest, ALinkInTheDatabasesPlaceIsNamedAsSuch) {
  const std::string target = dir.str() + "/elsewhere.db";
  std::ofstream(target) << "not ours";
  fs::create_symlink(target, path());
  ServiceStore store(log, path());
  EXPECT_TRUE(store.inMemory());
  EXPECT_THAT(errorsOf(log), HasSubstr("cannot use " + path() +
                                       " (it is a symbolic link, which the game does not "
                                       "follow: put the file itself there or remove the link)"));
  EXPECT_EQ(readAll(target), "not ours");
}

}  // namespace bf::test
