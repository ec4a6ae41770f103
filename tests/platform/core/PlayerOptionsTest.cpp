// SPDX-License-Identifier: GPL-3.0-or-later
// The player's options file: what a good file gives, every bad value named with its default used and the rest
// kept, a missing file, a write that dies half way, rebinding with conflicts refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Application.h"
#include "platform/core/PlayerOptions.h"

namespace bf {
namespace {

class PlayerOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("bitfall-options-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    path = (dir / "bitfall" / "bitfall.conf").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void write(const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
  }
  std::string read() {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::filesystem::path dir;
  std::string path;
  // The game's own rebindable actions and keys.
  const PlayerOptions defaults =
      defaultPlayerOptions(ActionMap::load(std::string(BITFALL_ASSETS_DIR) + "/input/actions.json").value());
};

TEST_F(PlayerOptionsTest, AMissingFileGivesTheDefaultsQuietly) {
  LoadedOptions l = loadPlayerOptions(path, defaults);
  EXPECT_TRUE(l.problems.empty());
  EXPECT_EQ(l.options, defaults);
}

TEST_F(PlayerOptionsTest, WrittenOptionsReadBackTheSame) {
  PlayerOptions o = defaults;
  o.fullscreen = true;
  o.windowWidth = 720;
  o.windowHeight = 1280;
  o.reducedFlashing = true;
  o.gamepad = false;
  o.language = "pt_BR";
  o.adStoreId = "4218613";
  o.touchControls = TouchControlsMode::Off;
  o.ghost = false;
  o.ghostVisibility = GhostVisibility::High;
  ASSERT_TRUE(rebind(o, "pause", "P").ok());
  ASSERT_TRUE(savePlayerOptions(path, o).ok());
  LoadedOptions l = loadPlayerOptions(path, defaults);
  EXPECT_TRUE(l.problems.empty());
  EXPECT_EQ(l.options, o);
}

// Each bad line is named (file, line, value) with what was expected; its option keeps the default and every
// other line still counts.
TEST_F(PlayerOptionsTest, BadValuesAreNamedAndTheirDefaultsUsed) {
  write(
      "# a comment\n"
      "fullscreen = maybe\n"
      "window = 12x\n"
      "reduced-flashing = yes\n"
      "gamepad = off\n"
      "key.jump = J\n"
      "key.glitch =\n"
      "volume = 11\n"
      "just words\n"
      "key.left = Q, A\n"
      "key.right = Q\n"
      "language = fr; rm -rf\n"
      "ad-store-id = 42 18\n"
      "touch-controls = sometimes\n"
      "ghost = off\n"
      "ghost-visibility = blinding\n");
  LoadedOptions l = loadPlayerOptions(path, defaults);
  const std::vector<std::string> expected = {
      path + " line 2: fullscreen = \"maybe\" is not true or false; the default is used",
      path +
          " line 3: window = \"12x\" is not WIDTHxHEIGHT, at least 180x320, or 0x0 to fit the screen; the "
          "default is used",
      path + " line 6: unknown action \"jump\"; it is ignored",
      path + " line 7: key.glitch = \"\" is not one to 8 key names separated by commas; the default is used",
      path + " line 8: unknown option \"volume\"; it is ignored",
      path + " line 9: \"just words\" is not of the form name = value; it is ignored",
      path +
          " line 12: language = \"fr; rm -rf\" is not a language code such as fr or de, or nothing for the "
          "system's; the default is used",
      path +
          " line 13: ad-store-id = \"42 18\" is not an advertising service's game identifier (letters, "
          "digits, "
          "- _ .); the default is used",
      path + " line 14: touch-controls = \"sometimes\" is not auto, on or off; the default is used",
      path + " line 16: ghost-visibility = \"blinding\" is not low, medium or high; the default is used",
      path + ": the key Q is bound to both left and right; it stays with left",
      path + ": right has no key left; its default keys are used"};
  EXPECT_EQ(l.problems, expected);
  EXPECT_FALSE(l.options.fullscreen);
  EXPECT_EQ(l.options.windowWidth, 0);
  EXPECT_TRUE(l.options.reducedFlashing);
  EXPECT_FALSE(l.options.gamepad);
  EXPECT_FALSE(l.options.ghost);
  EXPECT_EQ(l.options.ghostVisibility, GhostVisibility::Medium);
  EXPECT_EQ(l.options.language, "");
  EXPECT_EQ(l.options.adStoreId, "");
  EXPECT_EQ(l.options.keysOf("left"), (std::vector<std::string>{"Q", "A"}));
  EXPECT_EQ(l.options.keysOf("right"), defaults.keysOf("right"));
  EXPECT_EQ(l.options.keysOf("glitch"), defaults.keysOf("glitch"));
}

TEST_F(PlayerOptionsTest, SomethingThatIsNotAFileIsRefusedBothWays) {
  std::filesystem::create_directories(path);
  LoadedOptions l = loadPlayerOptions(path, defaults);
  ASSERT_EQ(l.problems.size(), 1u);
  EXPECT_EQ(l.problems[0],
            "cannot read " + path + ": it is a folder, not a regular file; the default options are used");
  Status st = savePlayerOptions(path, defaults);
  EXPECT_FALSE(st.ok());
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

// A hostile options file cannot take the start-up's memory or flood the log: a file past the size limit is
// not read at all, a bad text is shown cut short and escaped, and past a count the problems are only counted.
TEST_F(PlayerOptionsTest, AHugeOrJunkFileIsCappedInSizeInEchoAndInProblems) {
  write(std::string(kMaxOptionsFileBytes + 1, '#'));
  LoadedOptions huge = loadPlayerOptions(path, defaults);
  ASSERT_EQ(huge.problems.size(), 1u);
  EXPECT_EQ(huge.problems[0], "cannot read " + path +
                                  ": it is larger than 65536 bytes, more than it can be; the "
                                  "default options are used");

  write("fullscreen = " + std::string(60000, 'y') + "\n");
  LoadedOptions longLine = loadPlayerOptions(path, defaults);
  ASSERT_EQ(longLine.problems.size(), 1u);
  EXPECT_LT(longLine.problems[0].size(), path.size() + 200);
  EXPECT_NE(longLine.problems[0].find("yyy...\" is not true or false"), std::string::npos)
      << longLine.problems[0];

  std::string junk;
  for (int i = 0; i < 3000; ++i) junk += std::string("\x01\xff\x1b[2J") + char('a' + i % 26) + "\n";
  write(junk);
  LoadedOptions many = loadPlayerOptions(path, defaults);
  ASSERT_EQ(many.problems.size(), kMaxOptionsProblems + 1);
  EXPECT_EQ(many.problems[0],
            path + " line 1: \"\\x01\\xff\\x1b[2Ja\" is not of the form name = value; it is ignored");
  EXPECT_EQ(many.problems.back(), path + ": 2980 more problems are not shown");
  EXPECT_EQ(many.options, defaults);

  write("key.launch = " + std::string(40, 'K') + "\nkey.left = A, B, C, D1, E, F, G, H, I\n");
  LoadedOptions keys = loadPlayerOptions(path, defaults);
  EXPECT_EQ(keys.options, defaults);
  EXPECT_EQ(keys.problems.size(), 2u);
}

TEST_F(PlayerOptionsTest, ALinkOrAPipeInTheFilesPlaceIsNotFollowedNorWaitedOn) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const std::string target = (dir / "elsewhere.conf").string();
  std::ofstream(target) << "fullscreen = true\n";
  std::filesystem::create_symlink(target, path);
  LoadedOptions link = loadPlayerOptions(path, defaults);
  ASSERT_EQ(link.problems.size(), 1u);
  EXPECT_NE(link.problems[0].find("it is a symbolic link, which the game does not follow"),
            std::string::npos);
  EXPECT_FALSE(link.options.fullscreen);
  std::filesystem::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  LoadedOptions fifo = loadPlayerOptions(path, defaults);  // returns at once: nothing writes to the pipe
  ASSERT_EQ(fifo.problems.size(), 1u);
  EXPECT_NE(fifo.problems[0].find("it is a pipe (FIFO), not a regular file"), std::string::npos);
}

// A write killed half way leaves only its own temporary file behind: the options file is the old one, whole,
// and the next write replaces it as usual.
TEST_F(PlayerOptionsTest, AKillDuringTheWriteLeavesTheOldFileWhole) {
  PlayerOptions old = defaults;
  old.windowWidth = 540;
  old.windowHeight = 960;
  ASSERT_TRUE(savePlayerOptions(path, old).ok());
  const std::string before = read();
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child dies inside the write: as if the game were killed with the temporary file half written.
    std::ofstream(path + "." + std::to_string(::getpid()) + ".tmp") << "fullscreen = tr";
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(read(), before);
  EXPECT_EQ(loadPlayerOptions(path, defaults).options, old);
  PlayerOptions next = old;
  next.fullscreen = true;
  ASSERT_TRUE(savePlayerOptions(path, next).ok());
  EXPECT_EQ(loadPlayerOptions(path, defaults).options, next);
}

TEST_F(PlayerOptionsTest, RebindingReplacesTheFirstKeyAndRefusesAKeyAnotherActionHas) {
  PlayerOptions o = defaults;
  Status st = rebind(o, "launch", "W");
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error(), "W is already the key for glitch");
  EXPECT_EQ(o, defaults);
  ASSERT_TRUE(rebind(o, "launch", "Return").ok());
  EXPECT_EQ(o.keysOf("launch"), (std::vector<std::string>{"Return", "Down"}));
  ASSERT_TRUE(rebind(o, "launch", "Down").ok()) << "a key the action has already moves to the front";
  EXPECT_EQ(o.keysOf("launch"), (std::vector<std::string>{"Down"}));
}

TEST_F(PlayerOptionsTest, TheApplicationWritesChangesToItsFileAndCountsThem) {
  Application app;
  app.useOptionsFile(path, defaults);
  PlayerOptions o = app.options();
  o.reducedFlashing = true;
  uint64_t before = app.optionsRevision();
  ASSERT_TRUE(app.setOptions(o).ok());
  EXPECT_EQ(app.optionsRevision(), before + 1);
  EXPECT_TRUE(loadPlayerOptions(path, defaults).options.reducedFlashing);
}

}  // namespace
}  // namespace bf
