// SPDX-License-Identifier: GPL-3.0-or-later
// Faults a player, a packager or a script can cause at the command line, in a scenario or in the data folder, run
// through the program itself: each ends with its clear message and an ordinary exit (never a signal or a hang),
// and leaves the save files as they were.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fmt/core.h>

#include "EngineFixture.h"
#include "platform/core/DataFolder.h"

namespace bf::test {
namespace {

using ::testing::HasSubstr;

struct Outcome {
  int status = -1;  // the exit code; 128 + the signal when it was stopped by one, 124 when it ran too long
  std::string out, err;
};

std::string slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class AppFaults : public ::testing::Test {
protected:
  Outcome run(const std::vector<std::string>& args) {
    std::string cmd = "timeout -k 5 60 " + quoted(BITFALL_TESTBIN);
    for (const auto& a : args) cmd += fmt::format(" {}", quoted(a));
    cmd += fmt::format(" >{} 2>{} </dev/null", quoted(dir.str() + "/out"), quoted(dir.str() + "/err"));
    int raw = std::system(cmd.c_str());
    Outcome r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    r.out = slurp(dir.str() + "/out");
    r.err = slurp(dir.str() + "/err");
    return r;
  }
  std::string file(const std::string& name, const std::string& text) {
    std::string p = dir.str() + "/" + name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  std::vector<std::string> headless(const std::string& script) {
    return {"--headless", "--assets", fixturePath("core/assets"), "--data-dir", data.str(), "--script", script};
  }
  TempDir dir, data;
};

// A run ended by itself, with a code the program chose (0 ok, 1 a failed step or file, 2 a usage error).
void expectOrdinaryExit(const Outcome& r, int code) {
  EXPECT_EQ(r.status, code) << "out: " << r.out << "\nerr: " << r.err;
}

TEST_F(AppFaults, ScenarioFilesAndStepNumbersThatCannotBeRun) {
  const std::string fifo = dir.str() + "/pipe.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "[";
  for (int i = 0; i < 100000; ++i) deep += "]";
  struct Case {
    const char* what;
    std::string script;
    int code;
    std::string message;  // in the error output for code 2, in the printed step for code 1
  } cases[] = {
      {"a folder as the script", dir.str(), 2, "scenario " + dir.str() + ": cannot read it: a directory, not a file"},
      {"a FIFO as the script", fifo, 2, "cannot read it: a pipe (FIFO), not a regular file"},
      {"100,000 nested lists", file("deep.json", deep), 2, "lists and objects nested more than 256 deep"},
      {"junk after the steps", file("junk.json", std::string(R"([{"frames": 1}])") + '\0' + "junk"), 2,
       "a NUL byte at byte 16"},
      {"frames beyond 32 bits", file("frames.json", R"([{"frames": 4294967296}])"), 1,
       R"(\"frames\" must be a whole number from 0 to 5184000, not 4294967296)"},
      {"touches beyond 32 bits", file("touches.json", R"([{"touches": 10000000000}])"), 1,
       R"(\"touches\": expected a whole number from -2147483648 to 2147483647, got 10000000000)"},
      {"negative frames", file("negative.json", R"([{"frames": -1}])"), 1, R"(\"frames\" must be a whole number)"},
      {"seconds beyond a day", file("seconds.json", R"([{"seconds": 5e7}])"), 1,
       R"(\"seconds\" must be a number of seconds from 0 to 86400, not 50000000.0)"},
      {"max_seconds of 1e300",
       file("wait.json",
            R"([{"load": "Main"}, {"wait_until": {"get": "A", "field": "Recorder.count"}, "equals": 9, "max_seconds": 1e300}])"),
       1, R"(\"max_seconds\" must be a number of seconds from 0 to 86400)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome r = run(headless(c.script));
    expectOrdinaryExit(r, c.code);
    EXPECT_THAT(c.code == 2 ? r.err : r.out, HasSubstr(c.message));
  }
}

// A time scale far beyond any the game sets would owe billions of physics steps in one frame: a frame runs at most
// Clock::kMaxStepsPerFrame of them, so the run ends.
TEST_F(AppFaults, AHugeTimeScaleStillFinishesItsFrames) {
  Outcome r = run({"--headless", "--data-dir", data.str(), "--script",
               file("fast.json", R"([{"load": "Play"},
                                     {"set": "@TimeManager", "field": "TimeManager.timeScale", "value": 1e9},
                                     {"frames": 60}])")});
  expectOrdinaryExit(r, 0);
  EXPECT_THAT(r.out, HasSubstr(R"("frames":60)"));
}

TEST_F(AppFaults, TheCommandLineRefusesWhatItCannotDo) {
  Outcome scene = run({"--headless", "--scene", "Main", "--data-dir", data.str(), "--script", file("s.json", "[]")});
  expectOrdinaryExit(scene, 2);
  EXPECT_THAT(scene.err, HasSubstr(R"(--scene is for the window; a scenario starts its scene with a step such as {"load": "Main"})"));

  // A screenshot of a frame that never comes would keep the window open for ever.
  Outcome never = run({"--screenshot", dir.str() + "/x.png", "--after-frames", "-5", "--data-dir", data.str()});
  expectOrdinaryExit(never, 105);
  EXPECT_THAT(never.err, HasSubstr("--after-frames: Value -5 not in range 0 to 5184000"));

  // A data folder that is a file is said once, at the start; the run goes on without saving or a log file.
  const std::string notAFolder = file("data-file", "x");
  Outcome folder = run({"--headless", "--assets", fixturePath("core/assets"), "--data-dir", notAFolder, "--script",
                    file("one.json", R"([{"frames": 1}])")});
  expectOrdinaryExit(folder, 0);
  const std::string said = "the data folder " + notAFolder + " cannot be used (it is not a folder)";
  EXPECT_THAT(folder.err, HasSubstr(said + ": nothing will be saved this time"));
  EXPECT_EQ(folder.err.find(said), folder.err.rfind(said)) << "said once";
  EXPECT_EQ(slurp(notAFolder), "x");

  // A second windowed game on a folder another one holds says so before it opens anything.
  DataFolderLock first(data.str());
  ASSERT_FALSE(first.heldElsewhere());
  Outcome second = run({"--data-dir", data.str(), "--windowed"});
  expectOrdinaryExit(second, 1);
  EXPECT_THAT(second.err, HasSubstr("another Bitfall is already running with the data folder " + data.str()));
}

TEST_F(AppFaults, SaveToolsRefuseWhatIsNotASaveFile) {
  const std::string saved = file("real.data", "");
  ASSERT_EQ(run({"save", "write", saved, "--kind", "settings", "MasterVol=1"}).status, 0);
  const std::string savedBytes = slurp(saved);
  const std::string link = dir.str() + "/link.data", fifo = dir.str() + "/pipe.data";
  std::filesystem::create_symlink(saved, link);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::string nan = savedBytes;
  const float notANumber = std::nanf("");
  std::memcpy(nan.data() + 155, &notANumber, 4);
  const std::string nanFile = file("nan.data", nan);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {"writing over a folder", {"save", "write", dir.str(), "--kind", "settings"}, 1,
       dir.str() + " is a folder, not a save file; nothing was written"},
      {"writing over a link", {"save", "write", link, "--kind", "settings"}, 1,
       link + " is a symbolic link, not a save file; nothing was written"},
      {"writing over a FIFO", {"save", "write", fifo, "--kind", "settings"}, 1,
       fifo + " is a pipe (FIFO), not a save file; nothing was written"},
      {"writing over a device", {"save", "write", "/dev/null", "--kind", "settings"}, 1,
       "/dev/null is a device, not a save file; nothing was written"},
      {"dumping a FIFO", {"save", "dump", fifo}, 1, "cannot read " + fifo + ": it is a pipe (FIFO), not a regular file"},
      {"a repeated --kind", {"save", "write", saved, "--kind", "settings", "--kind=choice"}, 2,
       "--kind is given twice; give it once"},
      {"a NaN in a file", {"save", "dump", nanFile}, 1, "the value of MasterVol is not a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome r = run(c.args);
    expectOrdinaryExit(r, c.code);
    EXPECT_THAT(r.err, HasSubstr(c.message));
    EXPECT_EQ(slurp(saved), savedBytes);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

}  // namespace
}  // namespace bf::test
