// SPDX-License-Identifier: GPL-3.0-or-later
// `bitfall save dump` and `bitfall save write`, called the way the program's main calls them.
#include <gtest/gtest.h>

#include <sstream>

#include "SaveTestUtil.h"
#include "progression/SaveCommand.h"

namespace bf::test {
namespace {

// Runs the save command inside the test process, with an argument list and two string streams in
// place of the console, and checks the exit code together with both texts. Code 0 means success, 1
// a file that could not be read, recognised or written, and 2 arguments that were refused. What a
// write produced is read back from a temporary folder and compared byte for byte, with a fixture
// or with an encoded record.
struct Outcome {
  int code;
  std::string out, err;
};

// The arguments start at the action, "dump" or "write"; the words before it on a command line are
// not part of the list.
Outcome save(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int code = runSaveCommand(args, out, err);
  return {code, out.str(), err.str()};
}

TEST(SaveCommand, DumpPrintsTheClassAndFieldsInFileOrder) {
  Outcome r = save({"dump", fixturePath("saves/char.data")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, R"({
  "class": "ChoiceData",
  "fields": {
    "ShapeType": 2,
    "ShapeIndex": 3,
    "HighlightIndex": 1,
    "Speed": 1.5,
    "Control": 0.75,
    "ItemDraw": 2.25,
    "Bounciness": 4,
    "Breakability": 2,
    "Glitches": 3,
    "Lives": 5,
    "FirstTime": true
  }
}
)");
  // Floats print as the shortest text that reads back as the same float.
  Outcome settings = save({"dump", fixturePath("saves/settings.data")});
  ASSERT_EQ(settings.code, 0) << settings.err;
  // The comma in the pattern matters: 0.8 held as a float and printed as a double would read
  // 0.800000011920929, which fails here.
  EXPECT_NE(settings.out.find(R"("MasterVol": 0.8,)"), std::string::npos) << settings.out;
}

TEST(SaveCommand, DumpOfAFileThatCannotBeReadFails) {
  TempDir dir;
  Bytes cut = fixtureBytes("prog.data");
  cut.resize(100);
  writeBytes(dir.str() + "/cut.data", cut);
  Outcome r = save({"dump", dir.str() + "/cut.data"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(r.err, "bitfall save: cannot read " + dir.str() +
                       "/cut.data: byte 98: the class name is 15 bytes long, past the end of the file\n");

  Outcome missing = save({"dump", dir.str() + "/none.data"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("none.data"), std::string::npos);
}

TEST(SaveCommand, DumpOfARecordOfAnotherClassNamesTheClassAndFails) {
  TempDir dir;
  writeBytes(dir.str() + "/other.data", otherDataRecord());
  Outcome r = save({"dump", dir.str() + "/other.data"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(r.err,
            "bitfall save: " + dir.str() +
                "/other.data holds a record of the class \"OtherData\", which is not one of the game's save "
                "classes\n");
}

// Writing the fixtures' values gives the fixtures' bytes, which an independent script wrote.
TEST(SaveCommand, WriteMakesTheSameBytesAsTheIndependentWriter) {
  TempDir dir;
  struct Case {
    const char* file;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"prog.data",
       {"--kind", "progression", "Speed=1", "Control=2", "ItemDraw=3", "Bounciness=4", "Breakability=5",
        "Rockets=6", "Lives=7", "UpgradePoints=1234", "TotalPoints=98765"}},
      {"char.data",
       {"--kind=choice", "ShapeType=2", "ShapeIndex=3", "HighlightIndex=1", "Speed=1.5", "Control=0.75",
        "ItemDraw=2.25", "Bounciness=4", "Breakability=2", "Glitches=3", "Lives=5", "FirstTime=true"}},
      {"settings.data", {"MusicVol=0.5", "--kind", "settings", "MasterVol=0.8", "SoundFXVol=0.25"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> args{"write", dir.str() + "/" + c.file};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome r = save(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readBytes(dir.str() + "/" + c.file), fixtureBytes(c.file));
  }
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"char.data", "prog.data", "settings.data"}));
}

TEST(SaveCommand, FieldsNotNamedAreZeroOrFalse) {
  TempDir dir;
  const std::string file = dir.str() + "/char.data";
  ASSERT_EQ(save({"write", file, "--kind", "choice", "Lives=3"}).code, 0);
  // A default ChoiceData has its other fields at zero or false, so equal bytes prove that the
  // command filled them in the same way.
  ChoiceData expected;
  expected.Lives = 3;
  EXPECT_EQ(readBytes(file), encodeRecord(expected));
}

TEST(SaveCommand, MistakesAreRefusedWithoutWriting) {
  TempDir dir;
  const std::string file = dir.str() + "/x.data";
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{}, "usage: bitfall save dump FILE"},
      {{"dump"}, "usage:"},
      {{"dump", "a", "b"}, "usage:"},
      {{"erase", file}, "usage:"},
      {{"write", file}, "--kind must be progression, choice or settings"},
      {{"write", file, "--kind"}, "--kind needs"},
      {{"write", file, "--kind", "scores"}, "not \"scores\""},
      {{"write", file, "--kind", "progression", "Glitches=1"},
       "with a field of ProgressionData (Speed, Control,"},
      {{"write", file, "--kind", "progression", "Speed"}, "is not Field=Value"},
      {{"write", file, "--kind", "progression", "Speed=1", "Speed=2"}, "Speed is given twice"},
      {{"write", file, "--kind", "progression", "Speed=1.5"}, "must be a whole number in the 32-bit range"},
      {{"write", file, "--kind", "progression", "Speed=2147483648"}, "must be a whole number"},
      {{"write", file, "--kind", "progression", "Speed="}, "must be a whole number"},
      {{"write", file, "--kind", "choice", "Speed=fast"}, "must be a finite number"},
      {{"write", file, "--kind", "choice", "Speed=inf"}, "must be a finite number"},
      {{"write", file, "--kind", "choice", "FirstTime=yes"}, "must be true or false"},
  };
  for (const Case& c : cases) {
    Outcome r = save(c.args);
    EXPECT_EQ(r.code, 2) << ::testing::PrintToString(c.args);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << ::testing::PrintToString(c.args) << ": " << r.err;
  }
  EXPECT_TRUE(filesIn(dir.path()).empty());

  Outcome noFolder = save({"write", dir.str() + "/missing/x.data", "--kind", "settings"});
  EXPECT_EQ(noFolder.code, 1);
  EXPECT_NE(noFolder.err.find("could not write " + dir.str() + "/missing/x.data"), std::string::npos)
      << noFolder.err;
}

}  // namespace
}  // namespace bf::test
