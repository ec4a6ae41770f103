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
#include "progression/SaveFile.h"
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
      "9fd642389c23b979", "edd05059bbe9cca7", "c43589e14109ecd2", "6420f4a2576f6390",
      "5d51f4e30fbc9d23", "534c0f1f17d85f85", "25f951def16541d2", "09598eda1c3b33cc",
      "d195e03416d89b87", "b3935166b97031fc", "14026309a03ec57a", "009b3fe3c05b71bf",
      "3467bee24b5023d4", "e5b65b778b7fe90b", "ebc824c2e3101187", "095bf749ad3debd0",
      "54e470ab6343892a", "a2cc45141b6d432d", "ed18d0eb342b39d7", "9974a3ecb3311a68",
      "e42761f4fcec79f5", "a666f97ed254f381", "adf71938aa3a80af", "e7058def51e9db6d",
      "06b3a0477921a241", "a82f84e241164818", "3a836ff02467d961", "aa93ee033aee9ba7",
      "2facbbbdd2924dfc", "149e86db312630b1", "4f071f3da45aefe5", "fe065f96226dd86a",
      "426b52bb39cc55e3", "2518655b5f9c4b0a", "1d9fea3bfcbddad8", "6e0a590d850ab644",
      "4784cd7fe19ed2f1", "9f65d1591172daee", "8ea69c3954c6cd06", "300851dea98352eb",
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
  r.values["score"] = "12";
  r.frames.assign(100, InputFrame{1.0f / 60, {}});
  r.frames[50].input.keysHeld = 1;
  std::vector<uint8_t> good = encodeRecording(r);
  auto back = decodeRecording(good);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back->frames, r.frames);
  EXPECT_EQ(back->seed, 42u);
  EXPECT_LT(good.size(), 120u);  // three runs of equal frames, not a hundred frames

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
