// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineFixture.h"

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace bf::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id separates test programs running side by side, the counter the folders within
  // one: process 42 gets bitfall-test-42-0, then bitfall-test-42-1.
  path_ = std::filesystem::temp_directory_path() /
          ("bitfall-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A process id can come round again, so leftovers under the same name are cleared first.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Gives back access a test may have taken from the folder, so that it can be deleted. The error
  // code keeps the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::all, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string fixturePath(const std::string& rel) {
  return std::string(BITFALL_SOURCE_DIR) + "/tests/fixtures/" + rel;
}

EngineFixture::EngineFixture(const std::string& assets) {
  EngineConfig cfg;
  cfg.dataDir = dataDir.str();
  if (!assets.empty()) {
    cfg.assetsDir = fixturePath(assets);
    // A fixture folder plays with the game's own actions unless it declares its own.
    if (!std::filesystem::exists(cfg.assetsDir + "/input/actions.json"))
      cfg.actionsFile = std::string(BITFALL_ASSETS_DIR) + "/input/actions.json";
  }
  engine = std::make_unique<Engine>(cfg);
  engine->log().setConsole(false);
}

std::vector<json> EngineFixture::runScenario(const std::string& steps, bool expectOk) {
  if (!driver_) driver_ = std::make_unique<ScenarioDriver>(*engine);
  std::ostringstream out;
  bool ok = driver_->run(json::parse(steps), out);
  EXPECT_EQ(ok, expectOk) << out.str();
  std::vector<json> lines;
  std::istringstream in(out.str());
  // Each printed line must be a whole JSON value; anything else throws.
  for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
  return lines;
}

void EngineFixture::loadFixture(const std::string& rel) {
  Status s = engine->loadSceneFileNow(fixturePath(rel));
  // A failed assertion returns from this helper only; the calling test runs on.
  ASSERT_TRUE(s.ok()) << s.error();
  engine->frame();
}

void EngineFixture::loadJson(const std::string& sceneJson) {
  TempDir d;
  std::string file = d.str() + "/inline.json";
  std::ofstream(file) << sceneJson;
  Status s = engine->loadSceneFileNow(file, "Inline");
  ASSERT_TRUE(s.ok()) << s.error();
  engine->frame();
}

void EngineFixture::simulate(float seconds) {
  // Rounds to the nearest frame: at 60 frames a second, 0.33 s is 19.8, so 20 frames.
  int n = int(seconds * float(engine->config().frameRate) + 0.5f);
  frames(n);
}

void EngineFixture::frames(int n) {
  for (int i = 0; i < n; ++i) engine->frame();
}

void EngineFixture::stepOnce() {
  uint64_t before = engine->time().physicsStepCount();
  // The limit ends the loop when no physics step ever comes, without reporting it.
  for (int guard = 0; guard < 100000 && engine->time().physicsStepCount() == before; ++guard) engine->frame();
}

void EngineFixture::keyDownUp(std::string_view k) {
  for (bool held : {true, false}) {
    engine->input().beginFrame();
    engine->input().setKey(k, held);
    engine->frame();
  }
}

Object& EngineFixture::obj(const std::string& path) {
  Object* o = engine->resolvePath(path);
  if (!o) throw std::runtime_error("no object at " + path);
  return *o;
}

}  // namespace bf::test
