// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test fixture: a fresh engine with its data folder in a temporary directory, helpers to load a fixture scene
// and to run frames or physics steps, and access to the log lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/Scenario.h"
#include "platform/core/Engine.h"

namespace bf::test {

// A temporary folder removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Path of a file under tests/fixtures/.
std::string fixturePath(const std::string& rel);

class EngineFixture : public ::testing::Test {
 protected:
  // `assets`: a folder under tests/fixtures/ to use as the engine's assets (build list, scenes,
  // templates...); empty for the game's own assets/.
  explicit EngineFixture(const std::string& assets = "");
  // Loads tests/fixtures/<rel> in place of the loaded scenes and runs to its first frame (fails the test on
  // error).
  void loadFixture(const std::string& rel);
  // Loads a scene written inline as JSON text.
  void loadJson(const std::string& sceneJson);
  // Runs whole frames of 1/60 s for this many seconds of real time.
  void simulate(float seconds);
  void frames(int n);
  // Runs frames until exactly one more physics step has been taken.
  void stepOnce();
  // A frame in which key `k` goes down, then one in which it comes up.
  void keyDownUp(std::string_view k);
  Object& obj(const std::string& path);
  bool logged(const std::string& line) const { return engine->log().contains(line); }
  // Runs scenario steps (a JSON list as text) through one driver kept for the whole test, and gives back the
  // printed objects; checks that the run ended as `expectOk` says.
  std::vector<json> runScenario(const std::string& steps, bool expectOk = true);

  TempDir dataDir;
  std::unique_ptr<Engine> engine;

 private:
  std::unique_ptr<ScenarioDriver> driver_;
};

}  // namespace bf::test
