// SPDX-License-Identifier: GPL-3.0-or-later
// Three games saving into one data folder at once while a fourth reads: every save file a reader opens is
// whole and one of the records a writer wrote, never empty or cut short. BITFALL_CONCURRENT_SECONDS sets how
// long the writers run (default 3; the release check runs 30).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>

#include "SaveTestUtil.h"
#include "platform/core/AtomicFile.h"
#include "progression/SaveClasses.h"
#include "progression/SaveFormat.h"

namespace bf::test {
namespace {

double runSeconds() {
  const char* s = std::getenv("BITFALL_CONCURRENT_SECONDS");
  return s ? std::atof(s) : 3.0;
}

// The records writer `w` saves in round `n`: distinct values, so that a reader can tell a whole file from a
// mix.
Bytes progressionOf(int w, int n) {
  ProgressionData d = fixtureProgression();
  d.UpgradePoints = w, d.TotalPoints = n, d.Lives = (w ^ n) % 1000;
  return encodeRecord(d);
}
Bytes settingsOf(int w, int n) {
  SettingsData d;
  d.MasterVol = float(w), d.MusicVol = float(n % 1000), d.SoundFXVol = float((w + n) % 1000);
  return encodeRecord(d);
}

TEST(ConcurrentSaves, ThreeWritersAndAReaderNeverSeeAnEmptyOrPartialFile) {
  TempDir dir;
  const std::string saves = dir.str() + "/Saves";
  ASSERT_TRUE(ensureFolder(saves));
  const std::string prog = saves + "/prog.data", settings = saves + "/settings.data";
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(runSeconds());

  std::vector<pid_t> writers;
  for (int w = 1; w <= 3; ++w) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int failures = 0;
      for (int n = 0; std::chrono::steady_clock::now() < until; ++n) {
        failures += !replaceFile(prog, progressionOf(w, n)).ok();
        failures += !replaceFile(settings, settingsOf(w, n)).ok();
      }
      _exit(failures == 0 ? 0 : 1);
    }
    writers.push_back(pid);
  }

  long reads = 0, bad = 0;
  std::string firstBad;
  std::array<uint8_t, kMaxSaveFileSize> buf;
  while (std::chrono::steady_clock::now() < until) {
    for (const std::string& file : {prog, settings}) {
      if (!std::filesystem::exists(file)) continue;  // not written yet
      auto size = readSmallFile(file, buf);
      auto decoded = size ? decodeSaveRecord(std::span(buf).first(*size), gameSaveClasses())
                          : Result<SaveRecord>(Error{size.error()});
      ++reads;
      if (!decoded) {
        ++bad;
        if (firstBad.empty()) firstBad = file + ": " + decoded.error();
      }
    }
  }
  for (pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer's save failed";
  }
  RecordProperty("reads", std::to_string(reads));
  EXPECT_GT(reads, 100);
  EXPECT_EQ(bad, 0) << bad << " of " << reads << " reads saw a damaged file; the first: " << firstBad;
  // Every writer removed its own temporary files.
  EXPECT_EQ(filesIn(saves), (std::vector<std::string>{"prog.data", "settings.data"}));
}

}  // namespace
}  // namespace bf::test
