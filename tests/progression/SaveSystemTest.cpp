// SPDX-License-Identifier: GPL-3.0-or-later
// The three save files through SaveSystem: exact paths and log lines, save and load, missing, foreign and
// damaged files, deleting, and saves that cannot be written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>
#include <optional>
#include <tuple>

#include "SaveTestUtil.h"
#include "progression/CharacterChoices.h"
#include "progression/ChoiceSave.h"
#include "progression/GameSettings.h"
#include "progression/ProgressionSave.h"
#include "progression/SaveSystem.h"

namespace bf::test {
namespace {

LogLine info(std::string t) {
  return {LogLevel::Info, std::move(t)};
}
LogLine error(std::string t) {
  return {LogLevel::Error, std::move(t)};
}

class SaveSystemTest : public EngineFixture {
 protected:
  void SetUp() override {
    loadFixture("saves/stores.json");
    // Drops what loading the scene logged, so that lines() starts with the test's own messages. It
    // has to come after loadFixture.
    engine->log().take();
    saves = dataDir.str() + "/Saves";
    progPath = saves + "/prog.data";
  }
  ProgressionSave& progression() { return *obj("Progression").getComponent<ProgressionSave>(); }
  ChoiceSave& choice() { return *obj("Choice").getComponent<ChoiceSave>(); }
  GameSettings& settings() { return *obj("Settings").getComponent<GameSettings>(); }
  // Taking the lines also empties the log, so a call gives what was logged since the call before
  // it. Compare once per step, or keep the result.
  std::vector<LogLine> lines() { return engine->log().take(); }
  // Writes the bytes directly, without SaveSystem, so that a file can hold content the game would
  // not write.
  void putFile(const std::string& name, const Bytes& bytes) {
    std::filesystem::create_directories(saves);
    writeBytes(saves + "/" + name, bytes);
  }

  std::string saves, progPath;
};

TEST_F(SaveSystemTest, EachFileIsSavedAndLoadedAtItsPathWithItsLines) {
  struct Kind {
    const char* file;
    size_t length;
    std::function<bool()> save;
    std::function<bool()> loadsBack;  // the load gives the record the store holds
    const char* saved;
    const char* loaded;
  };
  ProgressionSave& p = progression();
  p.Speed = 3, p.Lives = 2, p.UpgradePoints = 40, p.TotalPoints = 90;
  ChoiceSave& c = choice();
  c.ShapeType = 1, c.Speed = 1.25f, c.Glitches = 2, c.FirstTime = true;
  GameSettings& s = settings();
  s.MasterVol = 0.5f, s.MusicVol = 0.25f, s.SoundFXVol = 1;
  const Kind kinds[] = {
      {"prog.data", 264, [&] { return SaveSystem::SaveProgression(*engine, p); },
       [&] { return SaveSystem::LoadProgression(*engine) == ProgressionData(p); },
       "Progression Data has been Saved!", "Progression Data has been Loaded!"},
      {"char.data", 289, [&] { return SaveSystem::SaveChoices(*engine, c); },
       [&] { return SaveSystem::LoadChoices(*engine) == ChoiceData(c); }, "Shape Data has been Saved!",
       "Choice Data has been Loaded!"},
      {"settings.data", 168, [&] { return SaveSystem::SaveSettings(*engine, s); },
       [&] { return SaveSystem::LoadSettings(*engine) == SettingsData(s); }, "Settings Data has been Saved!",
       "Settings Data has been Loaded!"},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.file);
    ASSERT_TRUE(k.save());
    EXPECT_EQ(lines(), std::vector<LogLine>{info(k.saved)});
    EXPECT_EQ(std::filesystem::file_size(saves + "/" + k.file), k.length);
    EXPECT_TRUE(k.loadsBack());
    EXPECT_EQ(lines(), std::vector<LogLine>{info(k.loaded)});
  }
  EXPECT_EQ(filesIn(saves), (std::vector<std::string>{"char.data", "prog.data", "settings.data"}));
  EXPECT_EQ(readBytes(progPath), encodeRecord(ProgressionData(p)));
}

// The second values are smaller, and one is 0, so the test would notice leftovers of the first
// save or a zero that was skipped instead of written. Expected is 7 and 0 in a file of the same
// 264 bytes.
TEST_F(SaveSystemTest, SavingTwiceLeavesTheSecondValues) {
  progression().TotalPoints = 123456;
  progression().Speed = 9;
  ASSERT_TRUE(SaveSystem::SaveProgression(*engine, progression()));
  progression().TotalPoints = 7;
  progression().Speed = 0;
  ASSERT_TRUE(SaveSystem::SaveProgression(*engine, progression()));
  EXPECT_EQ(std::filesystem::file_size(progPath), 264u);
  auto back = SaveSystem::LoadProgression(*engine);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->TotalPoints, 7);
  EXPECT_EQ(back->Speed, 0);
  EXPECT_EQ(filesIn(saves), std::vector<std::string>{"prog.data"});
}

// A fresh installation has no save files: no fault, so each missing file is one info line, however many
// stores and sliders look for it.
TEST_F(SaveSystemTest, AMissingFileGivesNothingAndOneInfoLine) {
  for (int round = 0; round < 3; ++round) {
    EXPECT_FALSE(SaveSystem::LoadProgression(*engine));
    EXPECT_FALSE(SaveSystem::LoadChoices(*engine));
    EXPECT_FALSE(SaveSystem::LoadSettings(*engine));
  }
  // The settings store said its own when it was created.
  EXPECT_EQ(lines(), (std::vector<LogLine>{info("Save file not found in " + saves + "/prog.data"),
                                           info("Save file not found in " + saves + "/char.data")}));
}

TEST_F(SaveSystemTest, AFileOfAnotherClassGivesTheInfoLineThenNothing) {
  putFile("prog.data", fixtureBytes("char.data"));
  putFile("char.data", fixtureBytes("settings.data"));
  EXPECT_FALSE(SaveSystem::LoadProgression(*engine));
  EXPECT_FALSE(SaveSystem::LoadChoices(*engine));
  EXPECT_EQ(lines(), (std::vector<LogLine>{info("Progression Data has been Loaded!"),
                                           info("Choice Data has been Loaded!")}));
  EXPECT_EQ(readBytes(progPath), fixtureBytes("char.data"));
}

// Side by side, for each store: a whole record of a class of another program ("OtherData") is what the file
// holds, so the load says it loaded and takes nothing; the same record cut short, or with a byte after its
// end, is a damaged file and an error. Neither changes a field of the store, its last loaded record or the
// file.
TEST_F(SaveSystemTest, AnotherClassIsAnInfoLineADamagedFileAnErrorAndNeitherTouchesTheStore) {
  ProgressionSave& p = progression();
  ChoiceSave& c = choice();
  GameSettings& s = settings();
  p.Speed = 4, p.UpgradePoints = 321, p.TotalPoints = 999;
  p.data = ProgressionData(p);
  c.ShapeType = 2, c.Lives = 3, c.FirstTime = true;
  c.data = ChoiceData(c);
  CharacterChoices::of(*engine).Lives = 6;
  s.MasterVol = 0.3f, s.MusicVol = 0.6f;
  s.data = SettingsData(s);
  // Every value a store holds, and the record it last loaded.
  auto held = [&] {
    return std::make_tuple(encodeRecord(ProgressionData(p)), p.data, encodeRecord(ChoiceData(c)), c.data,
                           CharacterChoices::of(*engine).Lives, encodeRecord(SettingsData(s)), s.data);
  };
  const auto before = held();

  struct Store {
    const char* file;
    std::function<void()> load;
    const char* loaded;
  };
  const Store stores[] = {
      {"prog.data", [&] { p.LoadGame(); }, "Progression Data has been Loaded!"},
      {"char.data", [&] { c.LoadGame(); }, "Choice Data has been Loaded!"},
      {"settings.data", [&] { s.LoadGame(); }, "Settings Data has been Loaded!"},
  };
  const Bytes other = otherDataRecord();
  const size_t cutAt = other.size() - 6;
  Bytes trailing = other;
  trailing.push_back(0);
  struct Content {
    const char* what;
    Bytes bytes;
    std::optional<std::string> damage;  // none: a whole record of another class
  };
  const Content contents[] = {
      {"a whole OtherData record", other, std::nullopt},
      {"cut short", Bytes(other.begin(), other.begin() + long(cutAt)),
       "cut short at byte " + std::to_string(cutAt) + ", in the values"},
      {"a byte after its end", trailing,
       "byte " + std::to_string(other.size()) + ": 1 more bytes after the end of the record"},
  };
  for (const Store& store : stores) {
    for (const Content& content : contents) {
      SCOPED_TRACE(std::string(store.file) + ", " + content.what);
      const std::string path = saves + "/" + store.file;
      putFile(store.file, content.bytes);
      store.load();
      if (content.damage)
        EXPECT_EQ(lines(),
                  std::vector<LogLine>{error("[saves] cannot read " + path + ": " + *content.damage)});
      else
        EXPECT_EQ(lines(), std::vector<LogLine>{info(store.loaded)});
      EXPECT_TRUE(held() == before);
      EXPECT_EQ(readBytes(path), content.bytes);
    }
  }
  CharacterChoices::of(*engine) = {};
}

TEST_F(SaveSystemTest, AFileThatCannotBeReadGivesNothingAndIsLeftAsItIs) {
  const Bytes good = fixtureBytes("prog.data");
  Bytes flipped = good;
  flipped[114] ^= 0x01;
  Bytes pastTheEnd = good;
  pastTheEnd[193] = 0x7f;
  Bytes trailing = good;
  trailing.push_back(11);
  struct Case {
    const char* what;
    Bytes bytes;
    const char* because;
  };
  const Case cases[] = {
      {"cut short", Bytes(good.begin(), good.begin() + 230), "cut short at byte 230, in the values"},
      {"a changed member count", flipped, "byte 114: the member count is 8, expected 9"},
      {"a length past the end", pastTheEnd,
       "byte 193: the member name is 127 bytes long, past the end of the file"},
      {"a byte after the end", trailing, "byte 264: 1 more bytes after the end of the record"},
      {"empty", {}, "the file is empty"},
      {"too large", Bytes(5000, 0), "the file is larger than a save file can be (4096 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    putFile("prog.data", c.bytes);
    EXPECT_FALSE(SaveSystem::LoadProgression(*engine));
    EXPECT_EQ(lines(), std::vector<LogLine>{error("[saves] cannot read " + progPath + ": " + c.because)});
    EXPECT_EQ(readBytes(progPath), c.bytes);
  }
}

// The format can hold NaN and infinities in a float, but the game cannot use them: such a file is refused
// like a damaged one, and the store keeps its values.
TEST_F(SaveSystemTest, AFloatThatIsNotAFiniteNumberIsRefused) {
  const Bytes good = fixtureBytes("char.data");
  auto withControl = [&](uint32_t bits) {
    Bytes b = good;
    for (size_t i = 0; i < 4; ++i) b.at(263 + i) = uint8_t(bits >> (8 * i));
    return b;
  };
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"NaN", withControl(0x7fc00000)},
      {"a signalling NaN", withControl(0x7f800001)},
      {"infinity", withControl(0x7f800000)},
      {"minus infinity", withControl(0xff800000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    putFile("char.data", c.bytes);
    EXPECT_FALSE(SaveSystem::LoadChoices(*engine));
    EXPECT_EQ(lines(), std::vector<LogLine>{error("[saves] cannot read " + saves +
                                                  "/char.data: byte 263: the value "
                                                  "of Control is not a finite number")});
    EXPECT_EQ(readBytes(saves + "/char.data"), c.bytes);
  }
}

TEST_F(SaveSystemTest, DeletingRemovesTheProgressionFileAndAnEmptyFolder) {
  putFile("prog.data", fixtureBytes("prog.data"));
  // Were this file overlooked, the folder would not be empty and could not be removed.
  putFile("prog.data.tmp", Bytes(5, 1));  // left by a crash
  SaveSystem::DeleteSavedData(*engine);
  EXPECT_FALSE(std::filesystem::exists(saves));
  EXPECT_EQ(lines(), std::vector<LogLine>{info("Data has been Deleted!")});
}

// The folder is shared by the three files, but deleting concerns the progression alone. Removing
// the folder is still tried, and its failure is logged as an error in place of the "Data has been
// Deleted!" line, although prog.data is gone.
TEST_F(SaveSystemTest, DeletingWithTheOtherFilesThereKeepsThemAndTheFolderAndReportsIt) {
  putFile("prog.data", fixtureBytes("prog.data"));
  putFile("char.data", fixtureBytes("char.data"));
  putFile("settings.data", fixtureBytes("settings.data"));
  SaveSystem::DeleteSavedData(*engine);
  EXPECT_EQ(filesIn(saves), (std::vector<std::string>{"char.data", "settings.data"}));
  EXPECT_EQ(readBytes(saves + "/char.data"), fixtureBytes("char.data"));
  EXPECT_EQ(lines(), std::vector<LogLine>{error("[saves] could not remove the folder " + saves + ": " +
                                                std::strerror(ENOTEMPTY))});
}

// The first call finds no folder at all, the second a folder without prog.data. Neither logs a
// line, and the second does not touch the folder.
TEST_F(SaveSystemTest, DeletingWithNoProgressionFileDoesNothing) {
  SaveSystem::DeleteSavedData(*engine);
  putFile("char.data", fixtureBytes("char.data"));
  SaveSystem::DeleteSavedData(*engine);
  EXPECT_EQ(filesIn(saves), std::vector<std::string>{"char.data"});
  EXPECT_TRUE(lines().empty());
}

TEST_F(SaveSystemTest, ASaveThatCannotBeWrittenKeepsTheOldFileAndSaysWhy) {
  // Something that is not a folder where the folder goes.
  writeBytes(saves, Bytes{1, 2, 3});
  EXPECT_FALSE(SaveSystem::SaveProgression(*engine, progression()));
  EXPECT_EQ(lines(),
            std::vector<LogLine>{error("[saves] could not save " + progPath + ": cannot create the folder " +
                                       saves + ": something that is not a folder is in its place")});
  std::filesystem::remove(saves);

  // A folder in the way of the temporary file (root ignores permission bits; this fails for everyone).
  putFile("prog.data", fixtureBytes("prog.data"));
  std::filesystem::create_directories(saves + "/prog.data.tmp/inside");
  progression().TotalPoints = 1;
  EXPECT_FALSE(SaveSystem::SaveProgression(*engine, progression()));
  auto l = lines();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].level, LogLevel::Error);
  EXPECT_EQ(
      l[0].text.rfind("[saves] could not save " + progPath + ": cannot remove the stale temporary file", 0),
      0u)
      << l[0].text;
  EXPECT_EQ(readBytes(progPath), fixtureBytes("prog.data"));
}

TEST_F(SaveSystemTest, AReadOnlyFolderKeepsTheOldFileForOrdinaryUsers) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; see the mounted cases below";
  putFile("prog.data", fixtureBytes("prog.data"));
  std::filesystem::permissions(saves,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_FALSE(SaveSystem::SaveProgression(*engine, progression()));
  std::filesystem::permissions(saves, std::filesystem::perms::owner_all);
  auto l = lines();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_NE(l[0].text.find(progPath), std::string::npos);
  EXPECT_NE(l[0].text.find(std::strerror(EACCES)), std::string::npos) << l[0].text;
  EXPECT_EQ(filesIn(saves), std::vector<std::string>{"prog.data"});
  EXPECT_EQ(readBytes(progPath), fixtureBytes("prog.data"));
}

// Runs `body` in a child process with mounts of its own, on a small file system mounted at `where`; gives the
// child's exit code, or 77 when the system does not allow it.
int inOwnMounts(const std::string& where, const char* options, const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) {
    // The order matters. The child first gets its own mount table, then marks all mounts private
    // so that changes do not spread back to the parent, and then mounts the small file system.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", where.c_str(), "tmpfs", 0, options) != 0)
      _exit(77);
    // _exit skips destructors and exit handlers, so the child does not delete the temporary folder
    // the parent still owns or print a test report of its own.
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal has no exit code. It gives 100, which the callers treat as a
  // failure, not as a skip.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// What a save onto a file system that refuses it must leave: the old file, no temporary file, one error line
// naming the file and the system's reason. Gives 0 when all holds (the child reports to stderr otherwise).
int checkRefusedSave(const std::string& dataDir, int reason, bool fill) {
  EngineConfig cfg;
  cfg.dataDir = dataDir;
  Engine e(cfg);
  ProgressionSave& store = e.createObject("P").addComponent<ProgressionSave>();
  store.TotalPoints = 10;
  if (!SaveSystem::SaveProgression(e, store)) return 2;
  const std::string path = SaveSystem::progressionPath(e);
  const Bytes old = readBytes(path);
  if (fill) {
    // Take every free block of the file system.
    int fd = ::open((dataDir + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
    char block[1024] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    ::close(fd);
  } else if (mount(nullptr, dataDir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    return 77;
  }
  e.log().take();
  store.TotalPoints = 20;
  if (SaveSystem::SaveProgression(e, store)) return 3;
  auto l = e.log().take();
  if (l.size() != 1 || l[0].level != LogLevel::Error ||
      l[0].text.find("could not save " + path) == std::string::npos ||
      l[0].text.find(std::strerror(reason)) == std::string::npos) {
    for (auto& x : l) std::fprintf(stderr, "line: %s\n", x.text.c_str());
    return 4;
  }
  if (readBytes(path) != old) return 5;
  if (filesIn(SaveSystem::folderPath(e)) != std::vector<std::string>{"prog.data"}) return 6;
  return 0;
}

TEST(SaveOnARefusingFileSystem, AFullDiskKeepsTheOldFileAndLogsTheError) {
  TempDir dir;
  int code = inOwnMounts(dir.str(), "size=16k", [&] { return checkRefusedSave(dir.str(), ENOSPC, true); });
  if (code == 77)
    GTEST_SKIP() << "cannot mount a small file system here; the injected full-disk cases cover it";
  EXPECT_EQ(code, 0);
}

TEST(SaveOnARefusingFileSystem, AReadOnlyFolderKeepsTheOldFileAndLogsTheError) {
  TempDir dir;
  // A read-only mount refuses root as well, unlike permission bits, so this case also works where
  // the ordinary-user test is skipped. The reason expected is EROFS, not EACCES.
  int code = inOwnMounts(dir.str(), "size=64k", [&] { return checkRefusedSave(dir.str(), EROFS, false); });
  if (code == 77) GTEST_SKIP() << "cannot mount a file system here; the injected failures cover it";
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace bf::test
