// SPDX-License-Identifier: GPL-3.0-or-later
// The crash-safe replace of a file the game keeps: a failure at any step, or the process stopping after any
// step, leaves the old file whole or the new one whole, and never a temporary file after a save that
// returned.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <functional>

#include "EngineFixture.h"
#include "FileBytes.h"
#include "platform/core/AtomicFile.h"

namespace bf::test {
namespace {

// Runs the real calls, but makes every call of one kind fail with `err` (or, for writes, take at most `chunk`
// bytes, or nothing at all), and records the kinds of call made.
class ScriptedOps : public FileOps {
 public:
  std::string failing;
  int err = EIO;
  size_t chunk = 0;           // writes take at most this many bytes (0: all)
  bool writeNothing = false;  // writes report 0 bytes taken
  std::vector<std::string> calls;

  int makeFolder(const char* p) override { return hit("makeFolder") ? -1 : FileOps::makeFolder(p); }
  int removeFile(const char* p) override { return hit("removeFile") ? -1 : FileOps::removeFile(p); }
  int createNew(const char* p) override { return hit("createNew") ? -1 : FileOps::createNew(p); }
  ssize_t write(int fd, const void* d, size_t n) override {
    if (hit("write")) return -1;
    if (writeNothing) return 0;
    return FileOps::write(fd, d, chunk ? std::min(n, chunk) : n);
  }
  int sync(int fd) override { return hit("sync") ? -1 : FileOps::sync(fd); }
  int close(int fd) override {
    if (hit("close")) {
      FileOps::close(fd);
      errno = err;
      return -1;
    }
    return FileOps::close(fd);
  }
  int rename(const char* a, const char* b) override { return hit("rename") ? -1 : FileOps::rename(a, b); }
  int link(const char* a, const char* b) override { return hit("link") ? -1 : FileOps::link(a, b); }
  int openFolder(const char* p) override { return hit("openFolder") ? -1 : FileOps::openFolder(p); }

 private:
  bool hit(const char* kind) {
    calls.push_back(kind);
    if (failing != kind) return false;
    errno = err;
    return true;
  }
};

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.str() + "/prog.data";
    for (int i = 0; i < 300; ++i) oldBytes.push_back(uint8_t(i * 7));
    newBytes.assign(257, 0xA5);
    writeBytes(path, oldBytes);
  }
  TempDir dir;
  std::string path;
  Bytes oldBytes, newBytes;
};

TEST_F(AtomicFileTest, ReplacesTheFileAndLeavesNothingElse) {
  ScriptedOps ops;
  Status s = replaceFile(path, newBytes, ops);
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(readBytes(path), newBytes);
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"prog.data"});
  // The bytes are synced before the rename, and the folder after it.
  const std::vector<std::string> order{"createNew", "write",      "sync", "close",
                                       "rename",    "openFolder", "sync", "close"};
  EXPECT_EQ(ops.calls, order);
}

// A new file takes its name only when the name is free, whole and synced: a name taken first (another game
// numbering its replay) is left as it is, with nothing of ours beside it.
TEST_F(AtomicFileTest, CreatingAFileNeverTakesANameThatIsTaken) {
  auto taken = createFile(path, newBytes);
  ASSERT_TRUE(taken) << taken.error();
  EXPECT_FALSE(taken.value());
  EXPECT_EQ(readBytes(path), oldBytes);
  const std::string fresh = dir.str() + "/run-000001.bfr";
  ScriptedOps ops;
  auto made = createFile(fresh, newBytes, ops);
  ASSERT_TRUE(made) << made.error();
  EXPECT_TRUE(made.value());
  EXPECT_EQ(readBytes(fresh), newBytes);
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"prog.data", "run-000001.bfr"}));
  const std::vector<std::string> order{"createNew",  "write",      "sync", "close", "link",
                                       "removeFile", "openFolder", "sync", "close"};
  EXPECT_EQ(ops.calls, order);
}

// On a file system without hard links (a browser's says EMLINK, a FAT card EPERM) the new file is renamed
// into its name once the name is seen free, still whole, and a taken name is still left as it is.
TEST_F(AtomicFileTest, CreatingAFileWorksWhereThereAreNoHardLinks) {
  for (int err : {EMLINK, EPERM}) {
    SCOPED_TRACE(strerror(err));
    ScriptedOps ops;
    ops.failing = "link";
    ops.err = err;
    const std::string fresh = dir.str() + "/run-" + std::to_string(err) + ".bfr";
    auto made = createFile(fresh, newBytes, ops);
    ASSERT_TRUE(made) << made.error();
    EXPECT_TRUE(made.value());
    EXPECT_EQ(readBytes(fresh), newBytes);
    const std::vector<std::string> order{"createNew", "write",      "sync", "close", "link",
                                         "rename",    "openFolder", "sync", "close"};
    EXPECT_EQ(ops.calls, order);

    auto again = createFile(fresh, oldBytes, ops);
    ASSERT_TRUE(again) << again.error();
    EXPECT_FALSE(again.value());
    EXPECT_EQ(readBytes(fresh), newBytes);
  }
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"prog.data", "run-1.bfr", "run-31.bfr"}));
  // Another failure of the link is still a failure, with nothing left behind.
  ScriptedOps ops;
  ops.failing = "link";
  ops.err = EIO;
  auto failed = createFile(dir.str() + "/run-x.bfr", newBytes, ops);
  EXPECT_FALSE(failed);
  EXPECT_EQ(filesIn(dir.path()).size(), 3u);
}

TEST_F(AtomicFileTest, AFailedStepKeepsTheOldFileWholeAndRemovesTheTemporaryFile) {
  struct Case {
    const char* step;
    int err;
    std::string message;
  };
  const std::string temp = tempPathFor(path);
  const Case cases[] = {
      {"createNew", EACCES, "cannot create the temporary file " + temp},
      {"write", ENOSPC, "cannot write the temporary file " + temp},
      {"sync", EIO, "cannot sync the temporary file " + temp},
      {"close", EIO, "cannot close the temporary file " + temp},
      {"rename", EACCES, "cannot put the new file in place of " + path + " (renaming " + temp + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    ScriptedOps ops;
    ops.failing = c.step;
    ops.err = c.err;
    Status s = replaceFile(path, newBytes, ops);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error(), c.message + ": " + std::strerror(c.err));
    EXPECT_EQ(readBytes(path), oldBytes);
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"prog.data"});
  }
}

TEST_F(AtomicFileTest, ShortWritesAreCarriedOnAndAWriteThatTakesNothingIsAFullDisk) {
  ScriptedOps drip;
  drip.chunk = 7;
  ASSERT_TRUE(replaceFile(path, newBytes, drip));
  EXPECT_EQ(readBytes(path), newBytes);
  EXPECT_GT(std::count(drip.calls.begin(), drip.calls.end(), "write"), 30);

  writeBytes(path, oldBytes);
  ScriptedOps full;
  full.writeNothing = true;
  Status s = replaceFile(path, newBytes, full);
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find(std::strerror(ENOSPC)), std::string::npos) << s.error();
  EXPECT_EQ(readBytes(path), oldBytes);
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"prog.data"});
}

TEST_F(AtomicFileTest, AStaleTemporaryFileIsRemovedFirst) {
  writeBytes(tempPathFor(path), Bytes(3000, 0xAB));
  ScriptedOps ops;
  ASSERT_TRUE(replaceFile(path, newBytes, ops));
  EXPECT_EQ(ops.calls.front(), "removeFile");
  EXPECT_EQ(readBytes(path), newBytes);
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"prog.data"});

  // A stale file that cannot be removed stops the save before anything is written.
  writeBytes(path, oldBytes);
  writeBytes(tempPathFor(path), Bytes(3, 0xAB));
  ScriptedOps stuck;
  stuck.failing = "removeFile";
  stuck.err = EPERM;
  Status s = replaceFile(path, newBytes, stuck);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error(),
            "cannot remove the stale temporary file " + tempPathFor(path) + ": " + std::strerror(EPERM));
  EXPECT_EQ(readBytes(path), oldBytes);
}

TEST_F(AtomicFileTest, AFolderThatCannotBeSyncedIsReportedAfterTheRename) {
  ScriptedOps ops;
  ops.failing = "openFolder";
  Status s = replaceFile(path, newBytes, ops);
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("the new file is in place"), std::string::npos) << s.error();
  EXPECT_EQ(readBytes(path), newBytes);
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"prog.data"});
}

// Stops the process right after its k-th file-system call, or halfway through the k-th when it is a write.
class StoppingOps : public FileOps {
 public:
  StoppingOps(int stopAt, bool midWrite) : stopAt_(stopAt), midWrite_(midWrite) {}
  int removeFile(const char* p) override { return after(FileOps::removeFile(p)); }
  int createNew(const char* p) override { return after(FileOps::createNew(p)); }
  ssize_t write(int fd, const void* d, size_t n) override {
    if (midWrite_ && calls_ + 1 == stopAt_) {
      FileOps::write(fd, d, n / 2);
      _exit(0);
    }
    return after(FileOps::write(fd, d, n));
  }
  int sync(int fd) override { return after(FileOps::sync(fd)); }
  int close(int fd) override { return after(FileOps::close(fd)); }
  int rename(const char* a, const char* b) override { return after(FileOps::rename(a, b)); }
  int openFolder(const char* p) override { return after(FileOps::openFolder(p)); }

 private:
  template <class R>
  R after(R result) {
    if (++calls_ == stopAt_) _exit(0);
    return result;
  }
  int stopAt_;
  bool midWrite_;
  int calls_ = 0;
};

TEST_F(AtomicFileTest, AProcessStoppedAfterAnyStepLeavesTheOldOrTheNewFile) {
  // A stale temporary file from an earlier crash of an older version, so that its removal is one of the
  // steps.
  writeBytes(path + ".tmp", Bytes(10, 0xCD));
  ScriptedOps dry;
  {
    TempDir scratch;
    writeBytes(scratch.str() + "/prog.data", oldBytes);
    writeBytes(scratch.str() + "/prog.data.tmp", Bytes(10, 0xCD));
    ASSERT_TRUE(replaceFile(scratch.str() + "/prog.data", newBytes, dry));
  }
  const auto renameAt = std::find(dry.calls.begin(), dry.calls.end(), "rename") - dry.calls.begin() + 1;

  for (int k = 1; k <= int(dry.calls.size()); ++k) {
    for (bool midWrite : {false, true}) {
      if (midWrite && dry.calls[size_t(k - 1)] != "write") continue;
      SCOPED_TRACE("stopped " + std::string(midWrite ? "during" : "after") + " step " + std::to_string(k) +
                   " (" + dry.calls[size_t(k - 1)] + ")");
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        StoppingOps ops(k, midWrite);
        (void)replaceFile(path, newBytes, ops);
        _exit(1);  // not reached: the process stops at step k
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

      EXPECT_EQ(readBytes(path), k < renameAt || midWrite ? oldBytes : newBytes);

      // The next save tidies up whatever the stopped one left.
      ASSERT_TRUE(replaceFile(path, newBytes));
      EXPECT_EQ(readBytes(path), newBytes);
      EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"prog.data"});

      writeBytes(path, oldBytes);
      writeBytes(path + ".tmp", Bytes(10, 0xCD));
    }
  }
}

TEST(AtomicFileFolder, IsCreatedOnceAndReusedAndMustBeAFolder) {
  TempDir dir;
  const std::string folder = dir.str() + "/Saves";
  ScriptedOps ops;
  ASSERT_TRUE(ensureFolder(folder, ops));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(ops.calls, (std::vector<std::string>{"makeFolder", "openFolder", "sync", "close"}));
  writeBytes(folder + "/keep", Bytes{1});
  ASSERT_TRUE(ensureFolder(folder));
  EXPECT_EQ(readBytes(folder + "/keep"), Bytes{1});

  writeBytes(dir.str() + "/File", Bytes{1});
  Status inTheWay = ensureFolder(dir.str() + "/File");
  ASSERT_FALSE(inTheWay);
  EXPECT_EQ(inTheWay.error(), "cannot create the folder " + dir.str() +
                                  "/File: something that is not a folder is in its place");

  Status noParent = ensureFolder(dir.str() + "/missing/Saves");
  ASSERT_FALSE(noParent);
  EXPECT_NE(noParent.error().find(std::strerror(ENOENT)), std::string::npos) << noParent.error();
}

// A folder, a link, a FIFO or a device where a save file goes is never written over nor waited on.
TEST_F(AtomicFileTest, OnlyARegularFileIsReplacedOrReadAndNothingElseBlocks) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* because;
  };
  const std::string target = dir.str() + "/target";
  writeBytes(target, oldBytes);
  const Case cases[] = {
      {"folder", [](const std::string& p) { std::filesystem::create_directory(p); },
       "is a folder, not a save file"},
      {"link", [&](const std::string& p) { std::filesystem::create_symlink(target, p); },
       "is a symbolic link, not a save file"},
      {"link to a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/null", p); },
       "is a symbolic link, not a save file"},
      {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "is a pipe (FIFO), not a save file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string at = dir.str() + "/odd.data";
    c.make(at);
    Status s = replaceFile(at, newBytes);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error(), at + " " + c.because + "; nothing was written");
    EXPECT_EQ(readBytes(target), oldBytes);
    std::array<uint8_t, 512> buf;
    if (std::string(c.what) == "FIFO") {
      auto r = readSmallFile(at, buf);  // returns at once instead of waiting for a writer
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), "it is a pipe (FIFO), not a regular file");
    }
    std::filesystem::remove_all(at);
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"prog.data", "target"}));
  }
}

// Which temporary files a save removes before it writes: its own process's, those of older versions and of
// writers that are gone; never one a live writer holds, and never a new one of a live process.
TEST_F(AtomicFileTest, StaleTemporaryFilesGoButALiveWritersStay) {
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  auto named = [&](long pid) { return path + "." + std::to_string(pid) + ".tmp"; };
  auto age = [](const std::string& p, int seconds) {
    struct timeval times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimes(p.c_str(), times), 0);
  };
  struct Case {
    const char* what;
    std::string name;
    int ageSeconds;
    bool locked;
    bool removed;
  };
  const Case cases[] = {
      {"this process's", tempPathFor(path), 0, false, true},
      {"an older version's", path + ".tmp", 0, false, true},
      {"a writer that is gone", named(gone), 0, false, true},
      {"a new one of a live process", named(1), 0, false, false},
      {"an old one of a live process (its number reused)", named(1), 3600, false, true},
      {"a live writer's, however old", named(1), 3600, true, false},
      {"not a temporary file of this save", path + ".backup", 3600, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(c.name, Bytes(5, 0xEE));
    if (c.ageSeconds) age(c.name, c.ageSeconds);
    int holder = ::open(c.name.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    if (c.locked) {
      ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    }
    ASSERT_TRUE(replaceFile(path, newBytes));
    ::close(holder);
    EXPECT_EQ(std::filesystem::exists(c.name), !c.removed);
    EXPECT_EQ(readBytes(path), newBytes);
    std::filesystem::remove(c.name);
  }
}

TEST(SmallFileRead, RefusesWhatIsNotASmallRegularFile) {
  TempDir dir;
  std::array<uint8_t, 16> buf;
  writeBytes(dir.str() + "/fits", Bytes(16, 7));
  auto fits = readSmallFile(dir.str() + "/fits", buf);
  ASSERT_TRUE(fits) << fits.error();
  EXPECT_EQ(*fits, 16u);

  writeBytes(dir.str() + "/big", Bytes(17, 7));
  auto big = readSmallFile(dir.str() + "/big", buf);
  ASSERT_FALSE(big);
  EXPECT_EQ(big.error(), "the file is larger than a save file can be (16 bytes)");

  auto folder = readSmallFile(dir.str(), buf);
  ASSERT_FALSE(folder);
  EXPECT_NE(folder.error().find("not a regular file"), std::string::npos) << folder.error();
}

}  // namespace
}  // namespace bf::test
