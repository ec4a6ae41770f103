// SPDX-License-Identifier: GPL-3.0-or-later
// Runs are determined by their seed, saves and input: a seeded scripted run on the course hashes the same
// every second, twice and against the golden list; a recorded run replays to the same end; replay files that
// are damaged or of another version are refused, naming the file.
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <set>

#include "EngineFixture.h"
#include "attributes/PlayerStats.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/InputReplay.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/ServiceStore.h"
#include "platform/services/ServicesSystem.h"
#include "player/Player.h"
#include "progression/CharacterChoices.h"
#include "progression/ChoiceData.h"
#include "progression/ProgressionData.h"
#include "progression/SaveSystem.h"
#include "run/DailyRun.h"
#include "run/Ghost.h"
#include "run/ReplayCommand.h"
#include "run/RunFingerprint.h"
#include "run/RunRecorder.h"
#include "services/LifetimeStats.h"

namespace bf::test {
namespace {

// The scripted player: once the opening is over (about 6 s), launch, then steer right, left, glitch, right
// again, in a fixed pattern; launch again after each death.
void scriptInput(Input& in, int frame) {
  in.beginFrame();
  in.setKey("Space", frame >= 420 && frame % 300 < 4);
  int phase = (frame / 90) % 4;
  in.setKey("D", frame > 430 && (phase == 0 || phase == 3));
  in.setKey("A", frame > 430 && phase == 1);
  in.setKey("W", frame % 600 == 300);
}

std::unique_ptr<Engine> engineOn(const TempDir& data, uint64_t seed) {
  EngineConfig cfg;
  cfg.dataDir = data.str();
  cfg.seed = seed;
  auto e = std::make_unique<Engine>(cfg);
  e->log().setConsole(false);
  return e;
}

// A fingerprint after every second of a 40-second scripted run of the course; `cosmeticDraws` more draws of
// the cosmetic random source in each frame, as more effects or sound variations would make; racing the
// recording `ghost` when one is named.
std::vector<std::string> seededRun(uint64_t seed, int cosmeticDraws = 0, const std::string& ghost = "") {
  TempDir data;
  auto engine = engineOn(data, seed);
  EXPECT_TRUE(engine->loadSceneNow("Play").ok());
  Ghost* own = engine->findFirst<Ghost>(true);
  if (own && !ghost.empty()) own->Load(ghost);
  std::vector<std::string> hashes;
  for (int frame = 1; frame <= 40 * 60; ++frame) {
    scriptInput(engine->input(), frame);
    for (int i = 0; i < cosmeticDraws; ++i) (void)engine->cosmeticRandom().range(0, 100);
    engine->frame();
    if (frame % 60 == 0) hashes.push_back(fingerprintText(runFingerprint(*engine)));
  }
  EXPECT_EQ(own && own->Racing, !ghost.empty());
  return hashes;
}

// The seeded run of seed 7 as it plays today.
std::vector<std::string> goldenRun() {
  return {
      "0f67b25c253182ba", "b05b6cdc784664ac", "80a1a83f0a08c66a", "af11ec098184faec", "c83f86b3cd015687",
      "dc81a4b9df3d68d5", "16c1fc1f7eb99b6a", "7ac8933746846ec8", "f35a22ff60d847fb", "51e4cc4b078ae026",
      "d7db641eb0319509", "74dad7ac17848ae7", "b12d0b6ada97593e", "5acc5fa32aded1b5", "dc681d3e36a62b2d",
      "af955f88a964dda0", "ffc0c6ffc4836b05", "4354a05c8505615b", "fc771e98898c2c78", "9d0ccee788f255a4",
      "642cca77dd84e076", "ec85e4ba44e91ff4", "5ce98008190ed2d4", "e09f922193c2afd0", "920956b61e4b2df5",
      "dd042a601568da2b", "862eb1082ddd17b0", "d0b4cb8c620e4730", "2363e03de0ef9e75", "15fb774cc5da6417",
      "815b07a936bfe4e0", "1d4a91bedca8e19a", "4f0212632521816b", "d967d3c2d87ace88", "0c7a0fd8459e947f",
      "03ec40505192776c", "a420be7c31d59b89", "c7c5e6b3086e1b97", "f76b9fca16e40ab6", "a3d79cfc3e66c852",
  };
}

// When a change to the game is meant to change how a run plays, check a run by eye and take the new list.
TEST(RunDeterminism, GoldenSeededRunOnTheCourse) {
  std::vector<std::string> first = seededRun(7), second = seededRun(7);
  EXPECT_EQ(first, second);
  const std::vector<std::string> golden = goldenRun();

  std::string asCode;
  for (const std::string& h : first) asCode += "\"" + h + "\", ";
  EXPECT_EQ(first, golden) << "this run's list: " << asCode;
}

// A ghost racing beside the run is played in an engine of its own and draws nothing from the run's: the
// golden run plays the same with one (a run of its course with other input).
TEST(RunDeterminism, TheGoldenRunPlaysTheSameRacingAGhost) {
  TempDir recorded;
  auto engine = engineOn(recorded, 7);
  ASSERT_TRUE(engine->loadSceneNow("Play").ok());
  for (int frame = 1; frame <= 30 * 60; ++frame) {
    scriptInput(engine->input(), frame + 45);
    engine->frame();
  }
  engine->findFirst<RunRecorder>()->EndRun();
  EXPECT_EQ(seededRun(7, 0, RunRecorder::folderPath(*engine) + "/run-000001.bfr"), goldenRun());
}

TEST(RunDeterminism, AnotherSeedPlaysAnotherCourse) {
  EXPECT_NE(seededRun(7), seededRun(8));
}

// What is only seen or heard draws from a source of its own: the same seeded run with many more cosmetic
// draws meets the same course and plays the same, so a daily run stays the same for every player.
TEST(RunDeterminism, CosmeticDrawsLeaveTheCourseAsItWas) {
  EXPECT_EQ(seededRun(7, 3), seededRun(7));
}

// Records a run of `seconds` on `data`'s saves and ends it as the death menu does; gives the kept file's
// path. `before` sees the engine first (the menus' choices).
std::string recordRun(const TempDir& data, uint64_t seed, int seconds,
                      const std::function<void(Engine&)>& before = {}) {
  auto engine = engineOn(data, seed);
  if (before) before(*engine);
  // Some time before the run, as the menus take: the replay must not depend on where the clock stood.
  for (int i = 0; i < 7; ++i) engine->frame(1.0f / 45);
  EXPECT_TRUE(engine->loadSceneNow("Play").ok());
  for (int frame = 1; frame <= seconds * 60; ++frame) {
    scriptInput(engine->input(), frame);
    engine->frame(frame % 7 == 0 ? 1.0f / 45 : 1.0f / 60);  // uneven frames, as a window gives
  }
  engine->findFirst<RunRecorder>()->EndRun();
  return RunRecorder::folderPath(*engine) + "/run-000001.bfr";
}

TEST(RunReplay, ARecordedRunReplaysToTheSameScoreAndState) {
  TempDir recorded, replayed;
  // A cube with upgrades, so that the replay has to take the character and the levels from the recording.
  ChoiceData cube;
  cube.ShapeType = 2;
  cube.Speed = 0.5f;
  cube.Bounciness = 5;
  cube.Glitches = 2;
  cube.Lives = 2;
  ProgressionData levels;
  levels.Speed = 3;
  levels.Bounciness = 2;
  std::filesystem::create_directories(recorded.path() / "Saves");
  ASSERT_TRUE(replaceFile(recorded.str() + "/Saves/char.data", encodeRecord(cube)).ok());
  ASSERT_TRUE(replaceFile(recorded.str() + "/Saves/prog.data", encodeRecord(levels)).ok());
  // The character as the menus chose it for this run, which its file need not say yet.
  json chosen;
  auto rec = readRecordingFile(recordRun(recorded, 3, 30, [&](Engine& e) {
    CharacterChoices& c = CharacterChoices::of(e);
    c.FirstTime = true;
    c.ShapeType = 2;
    c.Lives = 2;
    c.Bounciness = 4;
    chosen = characterChoicesJson(c);
  }));
  ASSERT_TRUE(rec.ok()) << rec.error();
  EXPECT_FALSE(rec->value("state").empty());
  // As a new start of the game plays the file.
  auto engine = engineOn(replayed, 99);  // the replay's seed wins over the engine's
  ASSERT_TRUE(startReplay(*engine, rec.value()).ok());
  auto& replay = engine->system<InputReplay>();
  while (!replay.finished()) engine->frame(replay.playNext(0));
  engine->findFirst<RunRecorder>()->EndRun();
  EXPECT_EQ(replay.reached().at("score"), rec->value("score"));
  EXPECT_EQ(replay.reached().at("state"), rec->value("state"));
  EXPECT_EQ(replay.framesPlayed(), size_t(30 * 60));
  EXPECT_NE(rec->value("score"), "0");  // the run went somewhere
  EXPECT_EQ(characterChoicesJson(CharacterChoices::of(*engine)), chosen);
  EXPECT_EQ(SaveSystem::LoadChoices(*engine), cube);
  auto replayedLevels = SaveSystem::LoadProgression(*engine);  // its points may have been banked since
  ASSERT_TRUE(replayedLevels.has_value());
  EXPECT_EQ(replayedLevels->Speed, 3);
  EXPECT_EQ(replayedLevels->Bounciness, 2);
  // Watching records nothing of its own.
  EXPECT_FALSE(std::filesystem::exists(RunRecorder::folderPath(*engine)));
}

// What the window tells the game during a run goes into the recording as input: the window losing and
// regaining the focus, being hidden and shown again, a gamepad unplugged. Each pauses the falling run (11.7 s
// in), Escape resumes it half a second later, and the replay ends with the same score and player state.
enum class WindowEvent { Focus, Hidden, Gamepad, All };

std::string windowEventName(const ::testing::TestParamInfo<WindowEvent>& info) {
  static const char* const kNames[] = {"Focus", "Hidden", "Gamepad", "All"};
  return kNames[int(info.param)];
}

class WindowEventsReplay : public ::testing::TestWithParam<WindowEvent> {};

TEST_P(WindowEventsReplay, ARunPausedByTheWindowReplaysToTheSameEnd) {
  const WindowEvent ev = GetParam();
  const bool focus = ev == WindowEvent::Focus || ev == WindowEvent::All;
  const bool hidden = ev == WindowEvent::Hidden || ev == WindowEvent::All;
  const bool pad = ev == WindowEvent::Gamepad || ev == WindowEvent::All;
  TempDir recorded, replayed;
  std::string pausedIn;
  {
    auto engine = engineOn(recorded, 7);
    ASSERT_TRUE(engine->loadSceneNow("Play").ok());
    for (int frame = 1; frame <= 25 * 60; ++frame) {
      Input& in = engine->input();
      scriptInput(in, frame);
      if (frame == 700) {
        if (focus) in.setFocused(false);
        if (hidden) in.setVisible(false);
        if (pad) in.unplugGamepad();
      }
      if (frame == 720) {
        in.setFocused(true);
        in.setVisible(true);
      }
      in.setKey("Escape", frame >= 730 && frame < 734);
      engine->frame(frame % 7 == 0 ? 1.0f / 45 : 1.0f / 60);
      if (frame == 725) pausedIn = engine->findFirst<Player>()->curState;
    }
    engine->findFirst<RunRecorder>()->EndRun();
  }
  EXPECT_EQ(pausedIn, "PlayerPause_State");
  auto rec = readRecordingFile(recorded.str() + "/Replays/run-000001.bfr");
  ASSERT_TRUE(rec.ok()) << rec.error();
  auto engine = engineOn(replayed, 1);
  ASSERT_TRUE(startReplay(*engine, rec.value()).ok());
  auto& replay = engine->system<InputReplay>();
  while (!replay.finished()) engine->frame(replay.playNext(0));
  engine->findFirst<RunRecorder>()->EndRun();
  EXPECT_NE(rec->value("score"), "0");
  EXPECT_EQ(replay.reached().at("score"), rec->value("score"));
  EXPECT_EQ(replay.reached().at("state"), rec->value("state"));
}

INSTANTIATE_TEST_SUITE_P(Events, WindowEventsReplay,
                         ::testing::Values(WindowEvent::Focus, WindowEvent::Hidden, WindowEvent::Gamepad,
                                           WindowEvent::All),
                         windowEventName);

// A run left before its end (here for the main menu, as the pause menu's button does) was a run: its life's
// descent and time count, its unbanked points and no death do; a run that ended counts once when left.
TEST(RunStatistics, ARunLeftBeforeItsEndCountsOnce) {
  using S = LifetimeStats;
  TempDir data;
  auto engine = engineOn(data, 4);
  ASSERT_TRUE(engine->loadSceneNow("Play").ok());
  for (int frame = 1; frame <= 14 * 60; ++frame) {
    scriptInput(engine->input(), frame);
    engine->frame();
  }
  Player* player = engine->findFirst<Player>();
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(player->curState, "PlayerFalling_State");
  const double fallen = player->tally.distance, seconds = player->tally.seconds;
  ASSERT_GT(fallen, 1.0);
  ASSERT_TRUE(engine->loadSceneNow("MainMenu").ok());
  ServiceStore* store = engine->system<ServicesSystem>().localGameServices().store();
  ASSERT_NE(store, nullptr);
  auto stats = store->stats();
  EXPECT_EQ(stats[S::kRuns], 1);
  EXPECT_EQ(stats[S::kDeaths], 0);
  EXPECT_EQ(stats[S::kPoints], 0);
  EXPECT_EQ(stats[S::kDistance], std::llround(fallen));
  EXPECT_EQ(stats[S::kSeconds], std::llround(seconds));

  // The next run ends at its last death, and is counted there, not again as it is left.
  ASSERT_TRUE(engine->loadSceneNow("Play").ok());
  Player* next = nullptr;
  for (int frame = 0; frame < 10 * 60 && !(next && next->curState == "PlayerIdle_State"); ++frame) {
    engine->frame();
    next = engine->findFirst<Player>();
  }
  ASSERT_NE(next, nullptr);
  next->stats->Lives = 0;
  next->EnterNewState(kDead);
  for (int frame = 0; frame < 4 * 60; ++frame) engine->frame();
  ASSERT_FALSE(next->object().active());  // the run is over
  EXPECT_EQ(store->stats()[S::kRuns], 2);
  ASSERT_TRUE(engine->loadSceneNow("MainMenu").ok());
  EXPECT_EQ(store->stats()[S::kRuns], 2);
}

// A daily run's course draws come from its day: the replay runs as a daily run of the recorded day, whatever
// today is; a day that is not a date is refused.
TEST(RunReplay, ADailyRunReplaysOnItsOwnDay) {
  struct Case {
    const char* day;
    bool plays;
  } cases[] = {{"2026-02-28", true}, {"2026-02-30", false}, {"yesterday", false}, {"2026-2-28", false}};
  for (const Case& c : cases) {
    TempDir data;
    auto engine = engineOn(data, 1);
    InputRecording r;
    r.values = {{"scene", "Play"}, {"daily", c.day}};
    r.frames.assign(3, InputFrame{1.0f / 60, {}});
    Status s = startReplay(*engine, r);
    EXPECT_EQ(s.ok(), c.plays) << c.day;
    if (!c.plays) {
      EXPECT_NE(s.error().find(std::string("\"") + c.day + "\""), std::string::npos) << s.error();
      continue;
    }
    EXPECT_EQ(engine->system<DailyRun>().dayKey(), c.day);
  }
}

TEST(RunReplay, TheLastRunsAndTheBestAreKept) {
  TempDir data;
  std::string last;
  for (int i = 0; i < RunRecorder::kKeptRuns + 2; ++i) last = recordRun(data, 5 + i, 11);  // launched at 10 s
  std::string folder = data.str() + "/Replays";
  int runs = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) runs += e.path().filename() != "best.bfr";
  EXPECT_EQ(runs, RunRecorder::kKeptRuns);
  EXPECT_FALSE(std::filesystem::exists(folder + "/run-000001.bfr"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/run-000022.bfr"));
  EXPECT_TRUE(readRecordingFile(folder + "/best.bfr").ok());
}

// Run files are numbered by value and only files named as runs count: after run-999999 comes run-1000000 (and
// the older one is kept, not pruned at once), and strays in the folder are left alone and never numbered
// from.
TEST(RunReplay, RunsAreNumberedByValueAndStraysAreLeftAlone) {
  TempDir data;
  const std::string folder = data.str() + "/Replays";
  std::filesystem::create_directories(folder);
  for (const char* stray : {"run-zzz.bfr", "run-12.bfr", "run-0000002.bfr", "run-99999999999999999999.bfr"})
    std::ofstream(folder + "/" + stray) << "not a run";
  std::filesystem::copy_file(fixturePath("replays/short-run.bfr"), folder + "/run-999999.bfr");
  recordRun(data, 5, 11);
  EXPECT_TRUE(std::filesystem::exists(folder + "/run-1000000.bfr"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/run-999999.bfr"));
  for (const char* stray : {"run-zzz.bfr", "run-12.bfr", "run-0000002.bfr", "run-99999999999999999999.bfr"})
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + stray)) << stray;
  EXPECT_FALSE(std::filesystem::exists(folder + "/run-000001.bfr"));
}

// Two games ending runs at once on one data folder each keep their own: a name is taken create-exclusive, and
// a game that finds its number taken goes on to the next.
TEST(RunReplay, TwoGamesEndingRunsAtOnceKeepBoth) {
  TempDir data;
  constexpr int kGames = 2, kRunsEach = 3;
  std::vector<pid_t> games;
  for (int g = 0; g < kGames; ++g) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int r = 0; r < kRunsEach; ++r) recordRun(data, uint64_t(10 * g + r), 11);
      _exit(0);
    }
    games.push_back(pid);
  }
  for (pid_t pid : games) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<uint64_t> seeds;
  int runs = 0;
  for (const auto& e : std::filesystem::directory_iterator(data.str() + "/Replays")) {
    if (e.path().filename() == "best.bfr") continue;
    ++runs;
    auto rec = readRecordingFile(e.path().string());
    ASSERT_TRUE(rec.ok()) << rec.error();
    seeds.insert(rec->seed);
  }
  EXPECT_EQ(runs, kGames * kRunsEach);
  EXPECT_EQ(seeds.size(), size_t(kGames * kRunsEach));
}

// A replay whose recorded character holds a value the character file could not (one that would drive the
// player's position to infinity) is refused before anything is taken from it.
TEST(RunReplay, ARecordedCharacterOutOfRangeIsRefusedAndTheChoiceKept) {
  for (const char* choices : {R"({"FirstTime": true, "Speed": 1, "Control": 3e38})", R"({"ShapeType": 7})",
                              R"({"Speed": 1, "Lives": -5})"}) {
    SCOPED_TRACE(choices);
    TempDir data;
    auto engine = engineOn(data, 1);
    CharacterChoices::of(*engine).Control = 1.5f;
    const json before = characterChoicesJson(CharacterChoices::of(*engine));
    InputRecording r;
    r.values = {{"scene", "Play"}, {"choices", choices}};
    r.frames.assign(3, InputFrame{1.0f / 60, {}});
    Status s = startReplay(*engine, r);
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().find("its chosen character is damaged: the value of"), std::string::npos)
        << s.error();
    EXPECT_EQ(characterChoicesJson(CharacterChoices::of(*engine)), before);
  }
}

// Quitting while still hanging at the start (here after the opening) keeps no replay.
TEST(RunReplay, ARunEndedBeforeItsLaunchIsNotKept) {
  TempDir data;
  recordRun(data, 5, 9);
  EXPECT_FALSE(std::filesystem::exists(data.str() + "/Replays/run-000001.bfr"));
  EXPECT_FALSE(std::filesystem::exists(data.str() + "/Replays/best.bfr"));
}

TEST(RunReplay, DamagedAndOtherVersionFilesAreRefusedByName) {
  TempDir data;
  InputRecording r;
  r.seed = 42;
  r.clock.time = 12.5;
  r.clock.accumulator = 0.013;
  r.clock.frames = 750;
  r.values["score"] = "12";
  r.frames.assign(100, InputFrame{1.0f / 60, {}});
  r.frames[50].input.keysHeld = 1;
  std::vector<uint8_t> good = encodeRecording(r);
  auto back = decodeRecording(good);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back->frames, r.frames);
  EXPECT_EQ(back->seed, 42u);
  EXPECT_EQ(back->clock, r.clock);
  EXPECT_LT(good.size(), 160u);  // three runs of equal frames, not a hundred frames

  auto flipped = good, oldVersion = good, noWindow = good, oneRandom = good, cut = good;
  flipped[good.size() / 2] ^= 0x10;
  oldVersion[4] = 0;
  noWindow[4] = 1;   // recorded before the window's events were input
  oneRandom[4] = 2;  // recorded when course and cosmetic draws shared one random source
  cut.resize(good.size() - 9);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* says;
  } cases[] = {
      {"flipped.bfr", flipped, "is damaged"},
      {"old.bfr", oldVersion, "format version 0; this Bitfall plays version 3 only"},
      {"v1.bfr", noWindow, "format version 1; this Bitfall plays version 3 only"},
      {"v2.bfr", oneRandom, "format version 2; this Bitfall plays version 3 only"},
      {"cut.bfr", cut, "is damaged"},
      {"text.bfr", {'h', 'e', 'l', 'l', 'o'}, "is not a Bitfall replay"},
      {"empty.bfr", {}, "is not a Bitfall replay"},
  };
  for (const Case& c : cases) {
    std::string path = data.str() + "/" + c.name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
    auto rec = readRecordingFile(path);
    ASSERT_FALSE(rec.ok()) << c.name;
    EXPECT_NE(rec.error().find(path), std::string::npos) << rec.error();
    EXPECT_NE(rec.error().find(c.says), std::string::npos) << rec.error();
  }
  auto folder = readRecordingFile(data.str());
  ASSERT_FALSE(folder.ok());
  EXPECT_NE(folder.error().find("cannot be read: it is a folder, not a regular file"), std::string::npos)
      << folder.error();
}

}  // namespace
}  // namespace bf::test
