// SPDX-License-Identifier: GPL-3.0-or-later
// A ghost is another run on the same course, played beside the run: a run recorded, then a second one on the
// same seed with other input racing it, sees the ghost where the first run's player was at every second, and
// splits that are the two runs' checkpoint times and points apart. A ghost of another course, of an old
// format or damaged is refused, naming it, and the run plays as it would have without it.
#include <cmath>

#include "EngineFixture.h"
#include "attributes/PointsSystem.h"
#include "platform/core/Format.h"
#include "platform/core/InputReplay.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "player/RunEvents.h"
#include "progression/CharacterChoices.h"
#include "run/DailyRun.h"
#include "run/Ghost.h"
#include "run/GhostChoice.h"
#include "run/GhostSplits.h"
#include "run/RunFingerprint.h"
#include "run/RunRecorder.h"
#include "screens/DeathMenu.h"
#include "screens/ReplaysList.h"

namespace bf::test {
namespace {

using Script = void (*)(Input&, int frame);

// Launches once the opening is over, then steers one way and the other in a pattern of its own.
void weave(Input& in, int frame) {
  in.beginFrame();
  in.setKey("Space", frame >= 420 && frame % 300 < 4);
  const int phase = (frame / 80) % 4;
  in.setKey("D", frame > 430 && phase == 0);
  in.setKey("A", frame > 430 && phase == 2);
}

// Launches a little later and holds to the left in longer stretches.
void drift(Input& in, int frame) {
  in.beginFrame();
  in.setKey("Space", frame >= 450 && frame % 300 < 4);
  const int phase = (frame / 150) % 3;
  in.setKey("A", frame > 460 && phase == 1);
  in.setKey("D", frame > 460 && phase == 2);
}

struct Played {
  uint64_t seed = 0;
  std::string file;                            // the kept recording
  std::vector<Vec3> places;                    // the player's, after every whole second
  std::vector<std::pair<double, Vec3>> track;  // the run's game seconds and the player's place, every frame
  std::vector<std::pair<double, Vec3>> ghost;  // the same of the ghost, after every whole second
  std::vector<double> times;                   // game seconds of the run at each checkpoint passed
  std::vector<int> points;                     // the run's points then
  std::vector<std::string> hashes;             // the run's fingerprint after every whole second
  std::vector<float> splitSeconds;
  std::vector<int> splitPoints;
  std::vector<LogLine> log;
};

// Plays `seconds` of the play scene on `data` with the engine seeded `seed` (the run's own seed is drawn from
// it, the same each time), racing the recording `ghost` if one is named, and keeps the run.
Played play(const TempDir& data, uint64_t seed, int seconds, Script script, const std::string& ghost = "") {
  EngineConfig cfg;
  cfg.dataDir = data.str();
  cfg.seed = seed;
  Engine engine(cfg);
  engine.log().setConsole(false);
  EXPECT_TRUE(engine.loadSceneNow("Play").ok());
  Played out;
  const double start = engine.system<InputReplay>().current().clock.time;
  out.seed = engine.system<InputReplay>().current().seed;
  ScopedConnection passed = engine.system<RunEvents>().checkpointPassed.connect([&](Player& p, int) {
    out.times.push_back(engine.time().time() - start);
    out.points.push_back(p.points->PointsEarnedThisRun);
  });
  Ghost* own = nullptr;
  for (Ghost* g : engine.findAll<Ghost>(true))
    if (g->Slot == 0) own = g;
  EXPECT_NE(own, nullptr);
  if (!ghost.empty()) own->Load(ghost);
  for (int frame = 1; frame <= seconds * 60; ++frame) {
    script(engine.input(), frame);
    engine.frame();
    const double now = engine.time().time() - start;
    out.track.emplace_back(now, engine.findFirst<Player>(true)->object().position());
    if (frame % 60) continue;
    out.places.push_back(out.track.back().second);
    if (own->Racing) out.ghost.emplace_back(now, own->Position);
    out.hashes.push_back(fingerprintText(runFingerprint(engine)));
  }
  GhostSplits* splits = engine.findFirst<GhostSplits>(true);
  out.splitSeconds = splits->Seconds;
  out.splitPoints = splits->Points;
  engine.findFirst<RunRecorder>()->EndRun();
  out.file = RunRecorder::folderPath(engine) + "/run-000001.bfr";
  out.log = engine.log().take();
  return out;
}

bool logged(const std::vector<LogLine>& log, LogLevel level, const std::vector<std::string>& parts) {
  for (const LogLine& l : log)
    if (l.level == level && std::all_of(parts.begin(), parts.end(),
                                        [&](const std::string& p) { return l.text.find(p) != l.text.npos; }))
      return true;
  return false;
}

TEST(Ghost, FallsWhereTheRecordedRunWasAtEverySecondAndSplitsAtEachCheckpoint) {
  TempDir first, second;
  const Played recorded = play(first, 11, 40, weave);
  const Played racing = play(second, 11, 40, drift, recorded.file);
  ASSERT_EQ(racing.seed, recorded.seed);
  ASSERT_NE(racing.places, recorded.places) << "the two runs must play differently to show anything";

  // At every second, the ghost is where the recorded run's player was at the same moment of its run (game
  // time: slow motion slows both). Where the recorded run had a frame at that moment it is exactly there;
  // where slow motion put the two runs' frames apart, it is on the way between the recorded frames around it.
  ASSERT_EQ(racing.ghost.size(), recorded.places.size());
  int exact = 0;
  for (const auto& [t, at] : racing.ghost) {
    auto next = std::find_if(recorded.track.begin(), recorded.track.end(),
                             [t = t](const auto& f) { return f.first > t + 1e-6; });
    ASSERT_NE(next, recorded.track.begin());
    const auto& [before, was] = *(next - 1);
    if (std::abs(before - t) <= 1e-6 || next == recorded.track.end()) {
      ++exact;
      EXPECT_EQ(at, was) << "at " << t << " s";
      continue;
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(at[axis], std::min(was[axis], next->second[axis]) - 1e-4) << "at " << t << " s";
      EXPECT_LE(at[axis], std::max(was[axis], next->second[axis]) + 1e-4) << "at " << t << " s";
    }
  }
  EXPECT_GE(exact, 10);

  // A split for each checkpoint both runs passed, the n-th against the n-th: this run's time and points less
  // the ghost's.
  const size_t both = std::min(racing.times.size(), recorded.times.size());
  ASSERT_GE(both, 2u);
  ASSERT_EQ(racing.splitSeconds.size(), both);
  for (size_t k = 0; k < both; ++k) {
    const double apart = racing.times[k] - recorded.times[k];
    EXPECT_NEAR(racing.splitSeconds[k], apart, 1e-4) << "checkpoint " << k + 1;
    EXPECT_EQ(racing.splitPoints[k], racing.points[k] - recorded.points[k]) << "checkpoint " << k + 1;
    EXPECT_EQ(racing.splitSeconds[k] < 0, apart < 0) << "checkpoint " << k + 1;
  }
}

// The ghost's track is its own engine's: the run racing it hashes the same every second as without one.
TEST(Ghost, TheRunPlaysExactlyAsWithoutAGhost) {
  TempDir first, alone, raced;
  const Played recorded = play(first, 11, 20, weave);
  EXPECT_EQ(play(raced, 11, 30, drift, recorded.file).hashes, play(alone, 11, 30, drift).hashes);
}

// A ghost that cannot be raced is refused with a warning naming it and why; the run goes on as it would have.
TEST(Ghost, AGhostOfAnotherCourseOldFormatOrDamagedIsRefused) {
  TempDir other;
  const std::string otherCourse = play(other, 12, 12, weave).file;
  struct Case {
    const char* what;
    std::string file;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"another course", otherCourse, "and this run is on the course of seed"},
      {"an old format", fixturePath("replays/old-version.bfr"), "is a replay of format version 0"},
      {"damaged", fixturePath("replays/damaged.bfr"), "is damaged"},
  };
  TempDir plain;
  const std::vector<std::string> without = play(plain, 11, 12, drift).hashes;
  for (const Case& c : cases) {
    TempDir data;
    const Played run = play(data, 11, 12, drift, c.file);
    EXPECT_TRUE(run.ghost.empty()) << c.what;
    EXPECT_TRUE(logged(run.log, LogLevel::Warning, {c.file, c.says, "the run goes on without this ghost"}))
        << c.what;
    EXPECT_EQ(run.hashes, without) << c.what;
  }
}

// Past the end of its recording the ghost's run is over: it is no longer drawn.
TEST(Ghost, EndsWhereItsRunEnded) {
  TempDir first, second;
  const Played recorded = play(first, 11, 12, weave);
  EngineConfig cfg;
  cfg.dataDir = second.str();
  cfg.seed = 11;
  Engine engine(cfg);
  engine.log().setConsole(false);
  ASSERT_TRUE(engine.loadSceneNow("Play").ok());
  Ghost* own = engine.findFirst<Ghost>(true);
  ASSERT_EQ(own->Slot, 0);
  own->Load(recorded.file);
  for (int frame = 1; frame <= 11 * 60; ++frame) engine.frame();
  EXPECT_TRUE(own->Body->object().activeInTree());
  EXPECT_FALSE(own->Finished);
  for (int frame = 1; frame <= 2 * 60; ++frame) engine.frame();
  EXPECT_TRUE(own->Finished);
  EXPECT_FALSE(own->Body->object().activeInTree());
  // A run left mid-way, not ended by a death: no marker.
  EXPECT_FALSE(own->Marker->activeInTree());
}

// A ghost whose run ended in its last death leaves a marker where it died once its run is over.
TEST(Ghost, LeavesAMarkerWhereItsRunEndedInDeath) {
  TempDir first, second;
  std::string file;
  {
    EngineConfig cfg;
    cfg.dataDir = first.str();
    cfg.seed = 11;
    Engine engine(cfg);
    engine.log().setConsole(false);
    CharacterChoices& one = CharacterChoices::of(engine);  // a character with no life to spare
    one.FirstTime = true;
    one.Lives = 0;
    ASSERT_TRUE(engine.loadSceneNow("Play").ok());
    RunRecorder* recorder = engine.findFirst<RunRecorder>();
    for (int frame = 1; frame <= 120 * 60 && !recorder->finishedRun(); ++frame) {
      weave(engine.input(), frame);
      engine.frame();
    }
    ASSERT_NE(recorder->finishedRun(), nullptr) << "the one-life run never ended";
    file = RunRecorder::folderPath(engine) + "/run-000001.bfr";
  }
  EngineConfig cfg;
  cfg.dataDir = second.str();
  cfg.seed = 11;
  Engine engine(cfg);
  engine.log().setConsole(false);
  ASSERT_TRUE(engine.loadSceneNow("Play").ok());
  Ghost* own = engine.findFirst<Ghost>(true);
  own->Load(file);
  for (int frame = 1; frame <= 130 * 60 && !own->Finished; ++frame) engine.frame();
  ASSERT_TRUE(own->Finished);
  EXPECT_TRUE(own->Marker->activeInTree());
  EXPECT_FALSE(own->Body->object().activeInTree());
  EXPECT_EQ(own->Marker->position(), own->Position - Vec3(0, 0, own->Behind));
}

// Which ghost a run races: after "retry this course" the run just played, on its seed; in a daily run the
// day's best kept so far; none with the ghost switched off in the options.
class WhichGhost : public ::testing::Test {
 protected:
  WhichGhost() {
    EngineConfig cfg;
    cfg.dataDir = data.str();
    cfg.seed = 21;
    engine = std::make_unique<Engine>(cfg);
    engine->log().setConsole(false);
  }
  // Plays the play scene (loaded by now or asked for) for `seconds` and ends the run as a last death does.
  void playAndEnd(int seconds) {
    for (int i = 0; i < 3 && !engine->findFirst<RunRecorder>(); ++i) engine->frame();
    for (int frame = 1; frame <= seconds * 60; ++frame) {
      weave(engine->input(), frame);
      engine->frame();
    }
    engine->findFirst<RunRecorder>()->EndRun();
  }
  Ghost& own() {
    for (Ghost* g : engine->findAll<Ghost>(true))
      if (g->Slot == 0) return *g;
    throw std::runtime_error("no ghost in the scene");
  }
  void startPlay() {
    engine->loadScene("Play");
    for (int i = 0; i < 3; ++i) engine->frame();
  }
  TempDir data;
  std::unique_ptr<Engine> engine;
};

TEST_F(WhichGhost, RetryingTheCourseRacesTheRunJustPlayedOnItsSeed) {
  ASSERT_TRUE(engine->loadSceneNow("Play").ok());
  playAndEnd(10);
  const uint64_t seed = engine->system<InputReplay>().current().seed;
  engine->findFirst<DeathMenu>(true)->RetryCourse();
  for (int i = 0; i < 3; ++i) engine->frame();
  EXPECT_EQ(engine->system<InputReplay>().current().seed, seed);
  EXPECT_TRUE(own().Racing);
  EXPECT_EQ(own().Name, "YOU");
  // A plain retry afterwards draws a course of its own and races nothing.
  playAndEnd(8);
  engine->findFirst<DeathMenu>(true)->Retry();
  for (int i = 0; i < 3; ++i) engine->frame();
  EXPECT_NE(engine->system<InputReplay>().current().seed, seed);
  EXPECT_FALSE(own().Racing);
}

TEST_F(WhichGhost, ADailyRunRacesTheDaysBestAndABetterRunTakesItsPlace) {
  auto& daily = engine->system<DailyRun>();
  daily.setToday([] {
    return std::chrono::year_month_day(std::chrono::year(2027), std::chrono::January, std::chrono::day(3));
  });
  daily.start();
  startPlay();
  EXPECT_FALSE(own().Racing);  // nothing kept yet that day
  playAndEnd(20);
  const std::string best = GhostChoice::dailyBestPath(*engine, "2027-01-03");
  auto first = readRecordingFile(best);
  ASSERT_TRUE(first.ok()) << first.error();
  startPlay();
  EXPECT_TRUE(own().Racing);
  EXPECT_EQ(own().From, best);
  // A shorter run banks fewer points: the day's best stays the first.
  playAndEnd(9);
  auto still = readRecordingFile(best);
  ASSERT_TRUE(still.ok());
  EXPECT_EQ(still->value("score"), first->value("score"));
}

// The main menu's REPLAYS lists the kept runs newest first; a damaged one is shown as such with no RETRY
// COURSE, and a row's RETRY COURSE plays that run's course against it.
TEST_F(WhichGhost, TheReplaysListRetriesARowsCourse) {
  ASSERT_TRUE(engine->loadSceneNow("Play").ok());
  playAndEnd(10);
  const uint64_t seed = engine->system<InputReplay>().current().seed;
  std::filesystem::copy_file(fixturePath("replays/damaged.bfr"),
                             RunRecorder::folderPath(*engine) + "/run-000002.bfr");
  ASSERT_TRUE(engine->loadSceneNow("MainMenu").ok());
  engine->frame();
  ReplaysList* list = engine->findFirst<ReplaysList>(true);
  list->Open();
  ASSERT_EQ(list->Files.size(), 2u);
  EXPECT_TRUE(list->Files[0].ends_with("run-000002.bfr"));
  EXPECT_EQ(toUtf8(list->Rows[0]->text), "run-000002  cannot be read");
  EXPECT_FALSE(list->Buttons[0]->active());
  EXPECT_TRUE(list->Buttons[1]->active());
  EXPECT_FALSE(list->Rows[2]->object().active());
  list->RetryCourse(1);
  for (int i = 0; i < 3; ++i) engine->frame();
  EXPECT_EQ(engine->system<InputReplay>().current().seed, seed);
  EXPECT_TRUE(own().Racing);
  EXPECT_EQ(own().From, RunRecorder::folderPath(*engine) + "/run-000001.bfr");
}

TEST_F(WhichGhost, NoneWithTheGhostSwitchedOff) {
  PlayerOptions o = engine->app().options();
  o.ghost = false;
  ASSERT_TRUE(engine->app().setOptions(o).ok());
  ASSERT_TRUE(engine->loadSceneNow("Play").ok());
  playAndEnd(6);
  engine->findFirst<DeathMenu>(true)->RetryCourse();
  for (int i = 0; i < 3; ++i) engine->frame();
  EXPECT_FALSE(own().Racing);
}

}  // namespace
}  // namespace bf::test
