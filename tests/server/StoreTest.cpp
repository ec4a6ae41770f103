// SPDX-License-Identifier: GPL-3.0-or-later
// The store on both databases, the same SQL: migrations, players, the queue under leases (a worker that dies
// mid-job, workers racing for the same jobs, a player's runs in order), the boards and achievements.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "TestDatabases.h"
#include "server/Store.h"

namespace bf::server {
namespace {

using test::Db;

class StoreTest : public testing::TestWithParam<Db> {
 protected:
  void SetUp() override {
    BF_SKIP_WITHOUT_POSTGRES(GetParam());
    target = test::freshTarget(GetParam(), dir);
    store = Store::open(target, 4);
    ana = *store->createPlayer("Ana", "ana", "hash-a", 1);
    bo = *store->createPlayer("Bo", "bo", "hash-b", 1);
  }
  Verdict verified(int64_t score, int character = 0, std::string daily = "") {
    Verdict v;
    v.verified = true;
    v.score = score;
    v.banked = score;
    v.character = character;
    v.daily = std::move(daily);
    return v;
  }
  static constexpr int64_t kJan3Noon = 1798977600000;  // 2027-01-03 12:00 UTC, in ms
  // Submits a run at `sentMs` and has worker "w" verify it with `v`.
  int64_t verifiedRun(int64_t player, const Verdict& v, int64_t sentMs = kJan3Noon) {
    const int64_t id = store->submitRun(player, v.score, "BFRP-replay", sentMs);
    auto job = store->claimJob("w", 100, 1000, 2);
    EXPECT_TRUE(job && job->runId == id);
    EXPECT_TRUE(store->finishJob(*job, "w", v, 200));
    return id;
  }

  bf::test::TempDir dir;
  std::string target;
  std::unique_ptr<Store> store;
  int64_t ana = 0, bo = 0;
};

TEST_P(StoreTest, MigratesOnceAndReopensAtTheSameVersion) {
  EXPECT_EQ(store->schemaVersion(), Store::kSchemaVersion);
  store.reset();
  auto again = Store::open(target, 1);
  EXPECT_EQ(again->schemaVersion(), Store::kSchemaVersion);
  EXPECT_TRUE(again->player(ana).has_value());  // nothing was made again over the data
}

TEST_P(StoreTest, NamesAreUniqueWithoutRegardToCase) {
  EXPECT_FALSE(store->createPlayer("ANA", "ana", "h", 2).has_value());
  EXPECT_FALSE(store->renamePlayer(bo, "aNa", "ana"));
  EXPECT_TRUE(store->renamePlayer(bo, "Bob", "bob"));
  EXPECT_EQ(store->player(bo)->name, "Bob");
  EXPECT_EQ(store->player(ana)->tokenHash, "hash-a");
  EXPECT_FALSE(store->player(999).has_value());
}

TEST_P(StoreTest, AJobIsDoneOnceByWhoeverHoldsItsLease) {
  const int64_t run = store->submitRun(ana, 7, std::string("BFRP\0bytes", 10), 10);
  EXPECT_EQ(store->run(run)->status, "queued");
  EXPECT_EQ(store->queuedJobs(), 1);
  auto dead = store->claimJob("dead", 100, 1000, 2);
  ASSERT_TRUE(dead);
  EXPECT_EQ(dead->replay, std::string("BFRP\0bytes", 10));  // bytes as they came, NUL and all
  EXPECT_EQ(dead->claimedScore, 7);
  EXPECT_FALSE(store->claimJob("other", 500, 1000, 2)) << "held under its lease";
  // The first worker died; its lease runs out and another takes the job.
  auto redo = store->claimJob("other", 1200, 1000, 2);
  ASSERT_TRUE(redo);
  EXPECT_EQ(redo->runId, run);
  EXPECT_EQ(redo->attempts, 2);
  EXPECT_TRUE(store->finishJob(*redo, "other", verified(7), 1300));
  EXPECT_FALSE(store->finishJob(*dead, "dead", verified(7), 1400)) << "a late worker records nothing";
  EXPECT_EQ(store->queuedJobs(), 0);
  EXPECT_EQ(store->run(run)->status, "verified");
  EXPECT_EQ(store->board("all", 0, 10).size(), 1u);
}

// A run whose answer was lost is sent again with its key: the store gives the first run back and adds no job;
// the same key from another player, and runs without a key, are runs of their own.
TEST_P(StoreTest, ARunSentAgainWithItsKeyIsTheSameRun) {
  const std::string key = "0123456789abcdef0123456789abcdef";
  const int64_t first = store->submitRun(ana, 5, "BFRP", 10, key);
  EXPECT_EQ(store->submitRun(ana, 5, "BFRP", 11, key), first);
  EXPECT_EQ(store->runWithKey(ana, key), first);
  EXPECT_EQ(store->queuedJobs(), 1);
  EXPECT_NE(store->submitRun(bo, 5, "BFRP", 12, key), first);
  EXPECT_NE(store->submitRun(ana, 5, "BFRP", 13), store->submitRun(ana, 5, "BFRP", 14));
  EXPECT_FALSE(store->runWithKey(ana, "another-key-of-sixteen").has_value());
  EXPECT_EQ(store->queuedJobs(), 4);
}

TEST_P(StoreTest, AJobThatStoppedEveryWorkerIsRefusedNotHandedOutAgain) {
  const int64_t run = store->submitRun(ana, 1, "BFRP", 10);
  ASSERT_TRUE(store->claimJob("a", 1, 10, 2));
  ASSERT_TRUE(store->claimJob("b", 20, 10, 2));
  EXPECT_FALSE(store->claimJob("c", 40, 10, 2));
  EXPECT_EQ(store->run(run)->status, "refused");
  EXPECT_NE(store->run(run)->reason.find("unverifiable"), std::string::npos);
  EXPECT_EQ(store->queuedJobs(), 0);
}

TEST_P(StoreTest, AReturnedJobIsClaimedAgainAsIfNew) {
  store->submitRun(ana, 1, "BFRP", 10);
  auto job = store->claimJob("a", 0, 100000, 2);
  store->returnJob(*job, "a");
  auto again = store->claimJob("b", 1, 1000, 2);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->attempts, 1);
}

TEST_P(StoreTest, APlayersRunsAreVerifiedInTheOrderTheyCame) {
  const int64_t first = store->submitRun(ana, 1, "BFRP", 10);
  const int64_t second = store->submitRun(ana, 2, "BFRP", 11);
  const int64_t other = store->submitRun(bo, 3, "BFRP", 12);
  auto a = store->claimJob("w1", 100, 1000, 2);
  auto b = store->claimJob("w2", 100, 1000, 2);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->runId, first);
  EXPECT_EQ(b->runId, other) << "Ana's second run waits for her first";
  EXPECT_FALSE(store->claimJob("w3", 100, 1000, 2));
  EXPECT_TRUE(store->finishJob(*a, "w1", verified(10), 150));
  auto c = store->claimJob("w3", 160, 1000, 2);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->runId, second);
  EXPECT_EQ(store->bankedBefore(ana, second), 10);
  EXPECT_EQ(store->bankedBefore(ana, first), 0);
}

// Workers racing for one queue (threads here, processes and machines in use): every job done exactly once.
TEST_P(StoreTest, RacingWorkersDoEveryJobExactlyOnce) {
  std::vector<int64_t> players;
  for (int i = 0; i < 40; ++i)
    players.push_back(*store->createPlayer("p" + std::to_string(i), "p" + std::to_string(i), "h", 1));
  std::set<int64_t> submitted;
  for (int64_t p : players) submitted.insert(store->submitRun(p, 5, "BFRP", 2));
  std::mutex mutex;
  std::multiset<int64_t> done;
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&, w] {
      const std::string id = "w" + std::to_string(w);
      while (auto job = store->claimJob(id, 100, 100000, 2)) {
        if (store->finishJob(*job, id, verified(5), 200)) {
          std::lock_guard lock(mutex);
          done.insert(job->runId);
        }
      }
    });
  for (auto& t : workers) t.join();
  EXPECT_EQ(std::set<int64_t>(done.begin(), done.end()), submitted);
  EXPECT_EQ(done.size(), submitted.size());
  EXPECT_EQ(store->runsByStatus()["verified"], 40);
}

TEST_P(StoreTest, BoardsHoldEachPlayersBestRankedWithPagingAndMine) {
  verifiedRun(ana, verified(30, 1, "2027-01-03"));
  const int64_t boBest = verifiedRun(bo, verified(50, 2, "2027-01-03"));
  verifiedRun(ana, verified(20, 1, "2027-01-04"), kJan3Noon + 86400000);  // not better: Ana's best stays 30
  const int64_t cy = *store->createPlayer("Cy", "cy", "h", 1);
  verifiedRun(cy, verified(30, 1));  // as good as Ana, later: ranked after her

  auto all = store->board("all", 0, 10);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].player, "Bo");
  EXPECT_EQ(all[0].run, boBest);
  EXPECT_EQ(all[1].player, "Ana");
  EXPECT_EQ(all[1].score, 30);
  EXPECT_EQ(all[2].player, "Cy");
  EXPECT_EQ(all[2].rank, 3);
  auto page = store->board("all", 1, 1);
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0].player, "Ana");
  EXPECT_EQ(page[0].rank, 2);
  EXPECT_EQ(store->rankOf("all", cy)->rank, 3);
  EXPECT_FALSE(store->rankOf("character/2", cy).has_value());

  auto day = store->board("daily/2027-01-03", 0, 10);
  ASSERT_EQ(day.size(), 2u);
  EXPECT_EQ(day[1].player, "Ana");
  EXPECT_EQ(store->board("daily/2027-01-04", 0, 10).at(0).score, 20);
  EXPECT_EQ(store->board("character/1", 0, 10).size(), 2u);
  EXPECT_TRUE(store->board("character/0", 0, 10).empty());
}

// Any day's course can be replayed at any time: a daily run counts on its day's board only when it was sent
// that day or within two hours after it; otherwise it still counts on the others.
TEST_P(StoreTest, ADailyRunCountsOnItsDaysBoardOnlyWhenSentThatDay) {
  const struct {
    const char* sent;
    int64_t sentMs;
    bool counts;
  } cases[] = {
      {"that day", kJan3Noon, true},
      {"at 01:59 the day after", 1799027940000, true},
      {"at 02:01 the day after", 1799028060000, false},
      {"the day before", 1798930800000, false},
      {"a month later", 1801483200000, false},
  };
  for (const auto& c : cases) {
    const int64_t player = *store->createPlayer(c.sent, c.sent, "h", 1);
    verifiedRun(player, verified(10, 1, "2027-01-03"), c.sentMs);
    EXPECT_EQ(store->rankOf("daily/2027-01-03", player).has_value(), c.counts) << c.sent;
    EXPECT_TRUE(store->rankOf("all", player).has_value()) << c.sent;
  }
}

TEST_P(StoreTest, ARefusedRunIsOnNoBoardAndItsReplayIsNotHandedOut) {
  const int64_t id = store->submitRun(ana, 99, "BFRP", 1);
  auto job = store->claimJob("w", 2, 100, 2);
  Verdict no;
  no.reason = "refused: because";
  ASSERT_TRUE(store->finishJob(*job, "w", no, 3));
  EXPECT_EQ(store->run(id)->reason, "refused: because");
  EXPECT_FALSE(store->run(id)->score.has_value());
  EXPECT_TRUE(store->board("all", 0, 10).empty());
  EXPECT_FALSE(store->verifiedReplay(id).has_value());
  EXPECT_EQ(store->verifiedReplay(verifiedRun(ana, verified(3))), "BFRP-replay");
}

TEST_P(StoreTest, AchievementsUnlockWholeOrByStepsFromRunsAndReports) {
  store->setAchievementSteps({{"steps", 100}});
  Verdict v = verified(5);
  v.achievements = {{"whole", 0}, {"steps", 60}};
  verifiedRun(ana, v);
  store->recordAchievement(ana, "steps", 30, 100, "report", 300);
  auto list = store->achievements(ana);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, "steps");
  EXPECT_EQ(list[0].steps, 90);
  EXPECT_FALSE(list[0].unlocked);
  EXPECT_EQ(list[1].id, "whole");
  EXPECT_TRUE(list[1].unlocked);
  EXPECT_EQ(list[1].source, "run");
  store->recordAchievement(ana, "steps", 10, 100, "report", 400);
  EXPECT_TRUE(store->achievements(ana)[0].unlocked);
  EXPECT_TRUE(store->achievements(bo).empty());
}

INSTANTIATE_TEST_SUITE_P(Databases, StoreTest, testing::Values(Db::Sqlite, Db::Postgres), test::dbName);

}  // namespace
}  // namespace bf::server
