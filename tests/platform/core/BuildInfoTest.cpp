// SPDX-License-Identifier: GPL-3.0-or-later
// The assets' hash, which a replay names and the server compares with its own: the same for the same game
// data wherever it is (a build tree with its README.md notes, an install or the page without them), another
// for another byte or a file moved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "EngineFixture.h"
#include "platform/core/BuildInfo.h"

namespace bf::test {
namespace {

void write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A folder of assets; each call makes a fresh folder, as the hash of a folder is kept once made.
std::string hashOf(const std::function<void(const std::filesystem::path&)>& fill) {
  TempDir dir;
  write(dir.path() / "scenes/Play.json", "{}");
  write(dir.path() / "sounds/hit.json", "[1]");
  fill(dir.path());
  return assetsContentHash(dir.str());
}

TEST(AssetsHash, LeavesOutTheNotesAndSeesEveryByteOfTheData) {
  const std::string plain = hashOf([](const std::filesystem::path&) {});
  ASSERT_EQ(plain.size(), 16u);
  EXPECT_EQ(hashOf([](const std::filesystem::path& d) {
              write(d / "README.md", "notes");
              write(d / "sounds/README.md", "more notes");
            }),
            plain);
  EXPECT_NE(hashOf([](const std::filesystem::path& d) { write(d / "sounds/hit.json", "[2]"); }), plain);
  EXPECT_NE(hashOf([](const std::filesystem::path& d) {
              std::filesystem::rename(d / "sounds/hit.json", d / "sounds/miss.json");
            }),
            plain);
}

}  // namespace
}  // namespace bf::test
