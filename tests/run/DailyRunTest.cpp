// SPDX-License-Identifier: GPL-3.0-or-later
// The daily run on the game's own play scene: the course's draws (random sets, chance objects, spawners) of a
// daily run come from the day alone, whatever the random source held before; another day draws another
// course.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/SceneSet.h"
#include "platform/services/ServiceStore.h"
#include "progression/CharacterChoices.h"
#include "run/DailyRun.h"
#include "services/LocalStore.h"

namespace bf::test {
namespace {

using namespace std::chrono;

constexpr year_month_day kChristmas{year(2026), December, day(25)};
constexpr year_month_day kBoxingDay{year(2026), December, day(26)};

// Every object of the loaded course sections that is active, by path: what the draws switched on.
std::vector<std::string> activeCourse(const Engine& engine) {
  std::vector<std::string> out;
  std::function<void(const Object&)> walk = [&](const Object& o) {
    if (!o.active()) return;
    out.push_back(o.path());
    for (const Object* c : o.children()) walk(*c);
  };
  for (const auto& s : engine.scenes())
    if (s->name.rfind("Course", 0) == 0)
      for (const Object* r : s->roots) walk(*r);
  return out;
}

class DailyRunTest : public ::testing::Test {
 protected:
  // A fresh game whose random source starts from `engineSeed` and has made `earlierDraws` draws, then a run
  // of the play scene (a daily one of `day`, or a plain one), its first second: the first section's draws.
  std::vector<std::string> course(uint64_t engineSeed, int earlierDraws, const year_month_day* day) {
    TempDir data;
    Engine engine(EngineConfig{.dataDir = data.str(), .seed = engineSeed});
    engine.log().setConsole(false);
    for (int i = 0; i < earlierDraws; ++i) (void)engine.courseRandom().range(0, 100);
    if (day) {
      DailyRun& daily = engine.system<DailyRun>();
      daily.setToday([d = *day] { return d; });
      daily.start();
    }
    engine.loadScene("Play");
    for (int i = 0; i < 60; ++i) engine.frame();
    EXPECT_TRUE(engine.isSceneLoaded("CourseBoot"));
    return activeCourse(engine);
  }
};

TEST_F(DailyRunTest, TheSameDayDrawsTheSameCourseWhateverCameBefore) {
  std::vector<std::string> first = course(1, 0, &kChristmas);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(course(99, 17, &kChristmas), first);
  EXPECT_NE(course(1, 0, &kBoxingDay), first);
}

// The same check on plain runs shows that the course's draws do show in what is active.
TEST_F(DailyRunTest, PlainRunsDrawFromWhereverTheRandomSourceWas) {
  EXPECT_NE(course(1, 0, nullptr), course(99, 17, nullptr));
}

// Today's run goes on the daily board; an earlier day's course played again (a retry from the replays) is
// practice and stays off that day's board.
TEST(DailyRunBoard, TakesTodaysRunsOnly) {
  TempDir data;
  Engine engine(EngineConfig{.dataDir = data.str()});
  engine.log().setConsole(false);
  DailyRun& daily = engine.system<DailyRun>();
  daily.setToday([] { return kBoxingDay; });
  daily.startOn(kChristmas);
  daily.postScore(50);
  daily.start();
  daily.postScore(20);
  ServiceStore* store = localServiceStore(engine);
  ASSERT_NE(store, nullptr);
  using Scores = std::vector<std::pair<std::string, int64_t>>;
  EXPECT_EQ(store->dailyScores(10), (Scores{{"2026-12-26", 20}}));
}

TEST(DailyRunSeed, IsTheDaysOwn) {
  EXPECT_EQ(DailyRun::seedFor(kChristmas), DailyRun::seedFor(year_month_day(year(2026), December, day(25))));
  EXPECT_NE(DailyRun::seedFor(kChristmas), DailyRun::seedFor(kBoxingDay));
  EXPECT_NE(DailyRun::seedFor(kChristmas), DailyRun::seedFor(year_month_day(year(2027), December, day(25))));
  EXPECT_EQ(DailyRun::keyFor(kChristmas), "2026-12-25");
  EXPECT_EQ(DailyRun::keyFor(year_month_day(year(2027), January, day(3))), "2027-01-03");
}

}  // namespace
}  // namespace bf::test
