// bitfall: the game window, or a headless scenario run, or the save-file tools.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "platform/app/DataFolder.h"
#include "platform/app/Scenario.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonFile.h"
#include "platform/desktop/Desktop.h"
#include "platform/services/AdsSettings.h"
#include "progression/SaveCommand.h"

namespace {

int runHeadless(bf::Engine& engine, const std::string& scriptFile) {
  auto steps = bf::readJsonFile(scriptFile);
  if (!steps) {
    std::cerr << "bitfall: scenario " << steps.error() << "\n";
    return 2;
  }
  bf::ScenarioDriver driver(engine);
  return driver.run(steps.value(), std::cout) ? 0 : 1;
}

// The scene the window opens on: the title scene, or the furthest along of the scenes that exist so far.
std::string defaultStartScene(const bf::Engine& engine) {
  for (const char* name : {"Title", "MainMenu", "Play", "Demo"})
    if (std::filesystem::exists(engine.assetsDir() + "/scenes/" + name + ".json")) return name;
  return "Title";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "save")
    return bf::runSaveCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);

  CLI::App cli{"Bitfall: fall, bounce, break, glitch."};
  std::string dataDir, assetsDir = BITFALL_ASSETS_DIR, script, screenshot, scene, adStoreId;
  uint64_t seed = 1;
  int afterFrames = 60;
  bool headless = false, offline = false, windowed = false, fullscreen = false, reducedFlashing = false,
       keepRunningUnfocused = false;
  cli.add_option("--data-dir", dataDir, "Folder for saves, the log and local services (default: XDG data folder)");
  cli.add_option("--assets", assetsDir, "Folder of scenes, templates, materials and sounds")->check(CLI::ExistingDirectory);
  cli.add_option("--seed", seed, "Seed of the random source");
  cli.add_flag("--headless", headless, "Run without a window (with --script)");
  cli.add_option("--script", script, "Scenario file to run headless (JSON list of steps)");
  cli.add_flag("--offline", offline, "Behave as with no network: sign-in fails, no ads");
  cli.add_option("--ad-store-id", adStoreId, "The game's identifier at the advertising service (default: assets/services/ads.json)");
  cli.add_flag("--windowed", windowed, "Start in a window");
  cli.add_flag("--fullscreen", fullscreen, "Start full screen");
  cli.add_flag("--reduced-flashing", reducedFlashing, "Tone the glitch effect down (no flicker)");
  cli.add_flag("--keep-running-unfocused", keepRunningUnfocused, "Do not hold the game when the window loses focus");
  cli.add_option("--screenshot", screenshot, "Write a PNG of frame N (--after-frames) and exit");
  cli.add_option("--after-frames", afterFrames, "Frame to take the screenshot of")->check(CLI::Range(0, 5184000));
  cli.add_option("--scene", scene, "Scene to start in (default: the title scene)");
  CLI11_PARSE(cli, argc, argv);

  bf::EngineConfig config;
  config.dataDir = dataDir;
  config.assetsDir = assetsDir;
  config.seed = seed;
  bf::Engine engine(config);
  engine.app().setOffline(offline);
  if (!adStoreId.empty()) bf::setAdStoreIdOverride(engine, adStoreId);
  const std::string& dataPath = engine.app().persistentDataPath();
  if (std::string why = bf::dataFolderProblem(dataPath); !why.empty()) {
    // Said once here rather than by every save that fails; the game runs on with what it has in memory.
    std::cerr << "bitfall: the data folder " << dataPath << " cannot be used (" << why
              << "): nothing will be saved this time and the log goes to standard error only. Make it a folder you "
                 "can write to, or choose another with --data-dir DIR.\n";
  } else {
    engine.log().openFile(dataPath + "/bitfall.log");
  }

  if (headless || !script.empty()) {
    if (script.empty()) {
      std::cerr << "bitfall: --headless needs --script FILE\n";
      return 2;
    }
    if (!scene.empty()) {
      std::cerr << "bitfall: --scene is for the window; a scenario starts its scene with a step such as {\"load\": \""
                << scene << "\"}\n";
      return 2;
    }
    return runHeadless(engine, script);
  }
  bf::DataFolderLock lock(dataPath);
  if (lock.heldElsewhere()) {
    std::cerr << "bitfall: another Bitfall is already running with the data folder " << dataPath
              << ". Switch to that window, or start this one with --data-dir DIR.\n";
    return 1;
  }
  bf::DesktopOptions options;
  options.fullscreen = fullscreen && !windowed;
  options.reducedFlashing = reducedFlashing;
  options.pauseOnFocusLoss = !keepRunningUnfocused;
  options.startScene = scene.empty() ? defaultStartScene(engine) : scene;
  if (!screenshot.empty()) {
    options.screenshotFile = screenshot;
    options.screenshotFrame = afterFrames;
  }
  int rc = bf::runDesktop(engine, options);
  if (rc == 2)
    std::cerr << "bitfall: to play without a display, run a scenario: bitfall --headless --script "
                 "tests/fixtures/scenarios/play.json\n";
  return rc;
}
