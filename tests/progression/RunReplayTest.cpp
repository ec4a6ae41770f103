// Runs are determined by their seed, saves and input: a seeded scripted run on the course hashes the same every
// second, twice and against the golden list; a recorded run replays to the same end; replay files that are
// damaged or of another version are refused, naming the file.
#include <fstream>

#include "platform/core/InputReplay.h"
#include "progression/ChoiceData.h"
#include "progression/ProgressionData.h"
#include "progression/ReplayCommand.h"
#include "progression/RunFingerprint.h"
#include "progression/RunRecorder.h"
#include "platform/core/AtomicFile.h"
#include "progression/SaveSystem.h"
#include "EngineFixture.h"

namespace bf::test {
namespace {

// The scripted player: once the opening is over (about 6 s), launch, then steer right, left, glitch, right
// again, in a fixed pattern; launch again after each death.
void scriptInput(Input& in, int frame) {
  in.beginFrame();
  in.setKey(Key::Space, frame >= 420 && frame % 300 < 4);
  int phase = (frame / 90) % 4;
  in.setKey(Key::D, frame > 430 && (phase == 0 || phase == 3));
  in.setKey(Key::A, frame > 430 && phase == 1);
  in.setKey(Key::W, frame % 600 == 300);
}

std::unique_ptr<Engine> engineOn(const TempDir& data, uint64_t seed) {
  EngineConfig cfg;
  cfg.dataDir = data.str();
  cfg.seed = seed;
  auto e = std::make_unique<Engine>(cfg);
  e->log().setConsole(false);
  return e;
}

// A fingerprint after every second of a 40-second scripted run of the course.
std::vector<std::string> seededRun(uint64_t seed) {
  TempDir data;
  auto engine = engineOn(data, seed);
  EXPECT_TRUE(engine->loadSceneNow("Play").ok());
  std::vector<std::string> hashes;
  for (int frame = 1; frame <= 40 * 60; ++frame) {
    scriptInput(engine->input(), frame);
    engine->frame();
    if (frame % 60 == 0) hashes.push_back(fingerprintText(runFingerprint(*engine)));
  }
  return hashes;
}

// When a change to the game is meant to change how a run plays, check a run by eye and take the new list.
TEST(RunDeterminism, GoldenSeededRunOnTheCourse) {
  std::vector<std::string> first = seededRun(7), second = seededRun(7);
  EXPECT_EQ(first, second);
  const std::vector<std::string> golden = {
      "0e31846f0a83127d", "7cd83550b9868c37", "557772aefb884738", "e859bfdfe587053e",
      "04646235bd9f8c2d", "9ee0abbffdd4cff7", "eb97c68f70391c38", "0e90fc58be40e31a",
      "d466b1394aaf77c1", "4e881aa60ea58020", "0dfbe7c2bc445aeb", "3739ba99a9df1859",
      "9e5ab403d958e870", "2d70f95954a693fb", "ccb869ae13318ce7", "02ad68906db5fbae",
      "32a7571e29b16627", "fe6116020c5f3ce5", "239547a7bc920fd6", "38764476f288c073",
      "05d419281325ff9f", "8bcde69465e15f3d", "dbff7dbdc02f26f8", "9ec87aeaf14067ad",
      "2903b3bf96cbd728", "3ddf0172fe98e85a", "26b359a0971d800b", "cce1a001e30bc441",
      "76432dcb633e70b9", "01fd599f4def4658", "0a48123abddc7acc", "3fe52e9a270b5548",
      "e62a1e128a47db38", "230f696aa250b8de", "2b105cca66446952", "96ce732dbd10aab6",
      "cb3baf0910cf9dec", "4afa3665e173bcb1", "94420b704a62b3d7", "e7bcbd705b77d5dd",
  };
  std::string asCode;
  for (const std::string& h : first) asCode += "\"" + h + "\", ";
  EXPECT_EQ(first, golden) << "this run's list: " << asCode;
}

TEST(RunDeterminism, AnotherSeedPlaysAnotherCourse) {
  EXPECT_NE(seededRun(7), seededRun(8));
}

// Records a run of `seconds` on `data`'s saves and ends it as the death menu does; gives the kept file's path.
std::string recordRun(const TempDir& data, uint64_t seed, int seconds) {
  auto engine = engineOn(data, seed);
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
  auto rec = readRecordingFile(recordRun(recorded, 3, 30));
  ASSERT_TRUE(rec.ok()) << rec.error();
  EXPECT_FALSE(rec->value("state").empty());
  auto engine = engineOn(replayed, 99);  // the replay's seed wins over the engine's
  ASSERT_TRUE(startReplay(*engine, rec.value()).ok());
  auto& replay = engine->system<InputReplay>();
  while (!replay.finished()) engine->frame(replay.playNext(0));
  engine->findFirst<RunRecorder>()->EndRun();
  EXPECT_EQ(replay.reached().at("score"), rec->value("score"));
  EXPECT_EQ(replay.reached().at("state"), rec->value("state"));
  EXPECT_EQ(replay.framesPlayed(), size_t(30 * 60));
  EXPECT_NE(rec->value("score"), "0");  // the run went somewhere
  EXPECT_EQ(SaveSystem::LoadChoices(*engine), cube);
  auto replayedLevels = SaveSystem::LoadProgression(*engine);  // its points may have been banked since
  ASSERT_TRUE(replayedLevels.has_value());
  EXPECT_EQ(replayedLevels->Speed, 3);
  EXPECT_EQ(replayedLevels->Bounciness, 2);
  // Watching records nothing of its own.
  EXPECT_FALSE(std::filesystem::exists(RunRecorder::folderPath(*engine)));
}

TEST(RunReplay, TheLastRunsAndTheBestAreKept) {
  TempDir data;
  std::string last;
  for (int i = 0; i < RunRecorder::kKeptRuns + 2; ++i) last = recordRun(data, 5 + i, 1);
  std::string folder = data.str() + "/Replays";
  int runs = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) runs += e.path().filename() != "best.bfr";
  EXPECT_EQ(runs, RunRecorder::kKeptRuns);
  EXPECT_FALSE(std::filesystem::exists(folder + "/run-000001.bfr"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/run-000022.bfr"));
  EXPECT_TRUE(readRecordingFile(folder + "/best.bfr").ok());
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

  auto flipped = good, oldVersion = good, cut = good;
  flipped[good.size() / 2] ^= 0x10;
  oldVersion[4] = 0;
  cut.resize(good.size() - 9);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* says;
  } cases[] = {
      {"flipped.bfr", flipped, "is damaged"},
      {"old.bfr", oldVersion, "format version 0; this Bitfall plays version 1 only"},
      {"cut.bfr", cut, "is damaged"},
      {"text.bfr", {'h', 'e', 'l', 'l', 'o'}, "is not a Bitfall replay"},
      {"empty.bfr", {}, "is not a Bitfall replay"},
  };
  for (const Case& c : cases) {
    std::string path = data.str() + "/" + c.name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
    auto rec = readRecordingFile(path);
    ASSERT_FALSE(rec.ok()) << c.name;
    EXPECT_NE(rec.error().find(path), std::string::npos) << rec.error();
    EXPECT_NE(rec.error().find(c.says), std::string::npos) << rec.error();
  }
  auto folder = readRecordingFile(data.str());
  ASSERT_FALSE(folder.ok());
  EXPECT_NE(folder.error().find("is not a file"), std::string::npos);
}

}  // namespace
}  // namespace bf::test
