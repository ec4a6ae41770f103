// Runs are determined by their seed, saves and input: a seeded scripted run on the course hashes the same every
// second, twice and against the golden list; a recorded run replays to the same end; replay files that are
// damaged or of another version are refused, naming the file.
#include <fstream>

#include "platform/core/InputReplay.h"
#include "progression/ReplayCommand.h"
#include "progression/RunFingerprint.h"
#include "progression/RunRecorder.h"
#include "support/EngineFixture.h"

namespace bf::test {
namespace {

// The scripted player: launch, then steer right, left, glitch, right again, in a fixed pattern.
void scriptInput(Input& in, int frame) {
  in.beginFrame();
  in.setKey(Key::Space, frame >= 30 && frame < 34);
  int phase = (frame / 90) % 4;
  in.setKey(Key::D, frame > 40 && (phase == 0 || phase == 3));
  in.setKey(Key::A, frame > 40 && phase == 1);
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

// A fingerprint after every second of a 30-second scripted run of the course.
std::vector<std::string> seededRun(uint64_t seed) {
  TempDir data;
  auto engine = engineOn(data, seed);
  EXPECT_TRUE(engine->loadSceneNow("Play").ok());
  std::vector<std::string> hashes;
  for (int frame = 1; frame <= 30 * 60; ++frame) {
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
  };
  EXPECT_EQ(first, golden) << ::testing::PrintToString(first);
}

TEST(RunDeterminism, AnotherSeedPlaysAnotherCourse) {
  EXPECT_NE(seededRun(7), seededRun(8));
}

// Records a run of `seconds` on `data`'s saves and ends it as the death menu does; gives the kept file's path.
std::string recordRun(const TempDir& data, uint64_t seed, int seconds) {
  auto engine = engineOn(data, seed);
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
  auto rec = readRecordingFile(recordRun(recorded, 3, 20));
  ASSERT_TRUE(rec.ok()) << rec.error();
  EXPECT_FALSE(rec->value("state").empty());
  auto engine = engineOn(replayed, 99);  // the replay's seed wins over the engine's
  ASSERT_TRUE(startReplay(*engine, rec.value()).ok());
  auto& replay = engine->system<InputReplay>();
  while (!replay.finished()) engine->frame(replay.playNext(0));
  engine->findFirst<RunRecorder>()->EndRun();
  EXPECT_EQ(replay.reached().at("score"), rec->value("score"));
  EXPECT_EQ(replay.reached().at("state"), rec->value("state"));
  EXPECT_EQ(replay.framesPlayed(), size_t(20 * 60));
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
