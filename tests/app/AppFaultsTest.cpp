// SPDX-License-Identifier: GPL-3.0-or-later
// Faults a player, a packager or a script can cause at the command line, in a scenario or in the data folder,
// run through the program itself: each ends with its clear message and an ordinary exit (never a signal or a
// hang), and leaves the save files as they were.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fmt/core.h>

#include "EngineFixture.h"
#include "app/ModuleFile.h"
#include "platform/core/DataFolder.h"
#include "platform/core/InputRecording.h"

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
  Outcome run(const std::vector<std::string>& args, const std::string& program = BITFALL_TESTBIN) {
    std::string cmd = "timeout -k 5 60 " + quoted(program);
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
    return {"--headless", "--assets", fixturePath("core/assets"), "--data-dir", data.str(),
            "--script",   script};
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
      {"a folder as the script", dir.str(), 2,
       "scenario " + dir.str() + ": cannot read it: a directory, not a file"},
      {"a FIFO as the script", fifo, 2, "cannot read it: a pipe (FIFO), not a regular file"},
      {"100,000 nested lists", file("deep.json", deep), 2, "lists and objects nested more than 256 deep"},
      {"junk after the steps", file("junk.json", std::string(R"([{"frames": 1}])") + '\0' + "junk"), 2,
       "a NUL byte at byte 16"},
      {"frames beyond 32 bits", file("frames.json", R"([{"frames": 4294967296}])"), 1,
       R"(\"frames\" must be a whole number from 0 to 5184000, not 4294967296)"},
      {"touches beyond 32 bits", file("touches.json", R"([{"touches": 10000000000}])"), 1,
       R"(\"touches\": expected a whole number from -2147483648 to 2147483647, got 10000000000)"},
      {"negative frames", file("negative.json", R"([{"frames": -1}])"), 1,
       R"(\"frames\" must be a whole number)"},
      {"seconds beyond a day", file("seconds.json", R"([{"seconds": 5e7}])"), 1,
       R"(\"seconds\" must be a number of seconds from 0 to 86400, not 50000000.0)"},
      {"max_seconds of 1e300",
       file(
           "wait.json",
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

// A time scale far beyond any the game sets would owe billions of physics steps in one frame: a frame runs at
// most Clock::kMaxStepsPerFrame of them, so the run ends.
TEST_F(AppFaults, AHugeTimeScaleStillFinishesItsFrames) {
  Outcome r = run({"--headless", "--data-dir", data.str(), "--script", file("fast.json", R"([{"load": "Play"},
                                     {"set": "@TimeManager", "field": "TimeManager.timeScale", "value": 1e9},
                                     {"frames": 60}])")});
  expectOrdinaryExit(r, 0);
  EXPECT_THAT(r.out, HasSubstr(R"("frames":60)"));
}

TEST_F(AppFaults, TheCommandLineRefusesWhatItCannotDo) {
  Outcome scene =
      run({"--headless", "--scene", "Main", "--data-dir", data.str(), "--script", file("s.json", "[]")});
  expectOrdinaryExit(scene, 2);
  EXPECT_THAT(
      scene.err,
      HasSubstr(
          R"(--scene is for the window; a scenario starts its scene with a step such as {"load": "Main"})"));

  // A screenshot of a frame that never comes would keep the window open for ever.
  Outcome never =
      run({"--screenshot", dir.str() + "/x.png", "--after-frames", "-5", "--data-dir", data.str()});
  expectOrdinaryExit(never, 2);
  EXPECT_THAT(never.err, HasSubstr("--after-frames: Value -5 not in range 0 to 5184000"));

  // Every usage error exits 2, as the manual says; --help and --version are not errors.
  struct Usage {
    std::vector<std::string> args;
    int code;
    const char* says;  // on stderr for 2, on stdout for 0
  } usages[] = {
      {{"--bogus"}, 2, "--bogus"},   {{"--seed", "many"}, 2, "--seed"},
      {{"stray"}, 2, "stray"},       {{"--headless", "--script"}, 2, "--script"},
      {{"--help"}, 0, "--data-dir"}, {{"--version"}, 0, "bitfall "},
  };
  for (const Usage& u : usages) {
    Outcome r = run(u.args);
    EXPECT_EQ(r.status, u.code) << u.args.front() << "\nout: " << r.out << "\nerr: " << r.err;
    EXPECT_THAT(u.code == 0 ? r.out : r.err, HasSubstr(u.says)) << u.args.front();
  }

  // A data folder that is a file is said once, at the start; the run goes on without saving or a log file.
  const std::string notAFolder = file("data-file", "x");
  Outcome folder = run({"--headless", "--assets", fixturePath("core/assets"), "--data-dir", notAFolder,
                        "--script", file("one.json", R"([{"frames": 1}])")});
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
      {"writing over a folder",
       {"save", "write", dir.str(), "--kind", "settings"},
       1,
       dir.str() + " is a folder, not a save file; nothing was written"},
      {"writing over a link",
       {"save", "write", link, "--kind", "settings"},
       1,
       link + " is a symbolic link, not a save file; nothing was written"},
      {"writing over a FIFO",
       {"save", "write", fifo, "--kind", "settings"},
       1,
       fifo + " is a pipe (FIFO), not a save file; nothing was written"},
      {"writing over a device",
       {"save", "write", "/dev/null", "--kind", "settings"},
       1,
       "/dev/null is a device, not a save file; nothing was written"},
      {"dumping a FIFO",
       {"save", "dump", fifo},
       1,
       "cannot read " + fifo + ": it is a pipe (FIFO), not a regular file"},
      {"a repeated --kind",
       {"save", "write", saved, "--kind", "settings", "--kind=choice"},
       2,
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

// What stands at the log's name in the data folder is never followed, waited on or lost: a pipe or a link is
// refused (the run goes on, logging to standard error), and a rotation that cannot move the earlier logs
// along says so and keeps them, this run's lines following the last run's.
TEST_F(AppFaults, TheLogFileIsOnlyEverARegularFileOfItsOwn) {
  const std::string script = file("s.json", R"([{"frames": 2}, {"log": true}])");
  const std::string log = data.str() + "/bitfall.log";
  ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0);
  Outcome fifo = run(headless(script));
  expectOrdinaryExit(fifo, 0);
  EXPECT_THAT(fifo.out,
              HasSubstr("cannot open log file " + log + ": it is a pipe (FIFO), not a regular file"));
  std::filesystem::remove(log);

  const std::string outside = dir.str() + "/outside.txt";
  std::filesystem::create_symlink(outside, log);
  Outcome link = run(headless(script));
  expectOrdinaryExit(link, 0);
  EXPECT_THAT(link.out, HasSubstr("cannot open log file " + log + ": it is a symbolic link"));
  EXPECT_FALSE(std::filesystem::exists(outside));
  std::filesystem::remove(log);

  std::ofstream(log) << "the last run's lines\n";
  std::filesystem::create_directories(log + ".1");
  Outcome folder = run(headless(script));
  expectOrdinaryExit(folder, 0);
  const std::string text = slurp(log);
  EXPECT_THAT(text, HasSubstr("the last run's lines"));
  EXPECT_THAT(text, HasSubstr("the earlier runs' logs were not moved along: cannot move " + log + " to " +
                              log + ".1 (" + log + ".1 is a folder, not a log file)"));
  EXPECT_TRUE(std::filesystem::is_directory(log + ".1"));
}

// Replays that are empty or ask for far more frames than their size holds are refused at once, by name.
TEST_F(AppFaults, ARecordingThatCannotBePlayedIsRefusedAtOnce) {
  struct Case {
    const char* what;
    uint32_t runs, repeat;
    const char* says;
  } cases[] = {
      {"no frames", 0, 1, "holds no frames: there is nothing to play"},
      {"16.7 million frames in one run", 1, 16'700'000,
       "is damaged: it asks for more frames than a replay of its size can hold"},
      {"a run of frames that says zero", 1, 0, "is damaged (a frame repeat count)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputRecording r;
    r.frames.assign(c.runs, InputFrame{1.0f / 60, {}});
    std::vector<uint8_t> bytes = encodeRecording(r);
    if (c.runs > 0) {
      // The repeat count of the one run (after the 64 bytes of the head with no values and the count of
      // runs), then the checksum again.
      const size_t at = 64 + 4;
      for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(c.repeat >> (8 * i));
      uint32_t h = 2166136261u;
      for (size_t i = 0; i + 4 < bytes.size(); ++i) h = (h ^ bytes[i]) * 16777619u;
      for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + size_t(i)] = uint8_t(h >> (8 * i));
    }
    const std::string replay = file("run.bfr", std::string(bytes.begin(), bytes.end()));
    Outcome o = run({"--replay", replay, "--headless", "--data-dir", data.str()});
    expectOrdinaryExit(o, 2);
    EXPECT_THAT(o.err, HasSubstr("replay " + replay + " " + c.says));
  }
}

// The save tool says what is wrong with a value the game could not load: one a float cannot hold, one outside
// its field's range.
TEST_F(AppFaults, TheSaveToolSaysWhatIsWrongWithAValue) {
  const std::string saved = dir.str() + "/x.data";
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--kind", "settings", "MasterVol=1e-50"},
       "the value of MasterVol \"1e-50\" is too close to 0 for a 32-bit float: write 0, or a size of at "
       "least 1.2e-38"},
      {{"--kind", "settings", "MasterVol=1e50"}, "is too large for a 32-bit float"},
      {{"--kind", "choice", "Control=3e38"}, "the value of Control is 3e+38; it must be from 0 to 100"},
      {{"--kind", "choice", "ShapeType=3"}, "the value of ShapeType is 3; it must be from 0 to 2"},
      {{"--kind", "progression", "Lives=-1"}, "the value of Lives is -1; it must be from 0 to 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> args{"save", "write", saved};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome o = run(args);
    expectOrdinaryExit(o, 2);
    EXPECT_THAT(o.err, HasSubstr(c.says));
    EXPECT_FALSE(std::filesystem::exists(saved));
  }
}

// A window module cut short (an interrupted copy) is named before the system loader maps it, rather than stop
// the program with a bus error; a whole one passes the checks.
TEST_F(AppFaults, AWindowModuleCutShortIsNamedBeforeItIsLoaded) {
  const std::filesystem::path built =
      std::filesystem::path(BITFALL_TESTBIN).parent_path().parent_path().parent_path();
  const std::string module = (built / "bitfall-desktop.so").string();
  ASSERT_TRUE(std::filesystem::exists(module)) << module;
  EXPECT_EQ(moduleFileProblem(module), "");
  const std::string whole = slurp(module);
  for (size_t size :
       {size_t(0), size_t(40), size_t(70), whole.size() / 3, whole.size() / 2, whole.size() - 100}) {
    SCOPED_TRACE(size);
    const std::string cut = file("cut.so", whole.substr(0, size));
    EXPECT_THAT(moduleFileProblem(cut), HasSubstr("it is cut short (" + std::to_string(size) + " bytes)"));
  }
  EXPECT_EQ(moduleFileProblem(file("junk.so", std::string(4096, 'j'))), "it is not an ELF file");

  // The program itself, beside a module cut inside the part the loader maps (64 KiB is within its code): a
  // hard link in the build's folder, where it is found.
  const std::string beside = (built / "tests" / ("cut-module-" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(beside);
  std::filesystem::create_directories(beside);
  const std::string program = beside + "/bitfall";
  std::filesystem::create_hard_link(BITFALL_TESTBIN, program);
  std::ofstream(beside + "/bitfall-desktop.so", std::ios::binary) << whole.substr(0, 64 * 1024);
  Outcome o = run({"--data-dir", data.str(), "--windowed"}, program);
  std::filesystem::remove_all(beside);
  expectOrdinaryExit(o, 1);
  EXPECT_THAT(o.err, HasSubstr("the window module cannot be loaded:\n  " + beside +
                               "/bitfall-desktop.so: it is cut short"));
}

}  // namespace
}  // namespace bf::test
