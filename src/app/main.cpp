// bitfall: the game window, or a headless scenario run, or the save-file tools.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include "platform/app/Scenario.h"
#include "platform/core/Engine.h"
#include "platform/desktop/Desktop.h"
#include "platform/services/AdsSettings.h"
#include "progression/SaveCommand.h"

namespace {

int runHeadless(bf::Engine& engine, const std::string& scriptFile) {
  std::ifstream in(scriptFile);
  if (!in) {
    std::cerr << "bitfall: cannot open scenario " << scriptFile << "\n";
    return 2;
  }
  bf::json steps = bf::json::parse(in, nullptr, false);
  if (steps.is_discarded()) {
    std::cerr << "bitfall: " << scriptFile << " is not valid JSON\n";
    return 2;
  }
  bf::ScenarioDriver driver(engine);
  return driver.run(steps, std::cout) ? 0 : 1;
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
  cli.add_option("--after-frames", afterFrames, "Frame to take the screenshot of");
  cli.add_option("--scene", scene, "Scene to start in (default: the first of assets/scenes/build.json)");
  CLI11_PARSE(cli, argc, argv);

  bf::EngineConfig config;
  config.dataDir = dataDir;
  config.assetsDir = assetsDir;
  config.seed = seed;
  bf::Engine engine(config);
  engine.app().setOffline(offline);
  if (!adStoreId.empty()) bf::setAdStoreIdOverride(engine, adStoreId);
  engine.log().openFile(engine.app().persistentDataPath() + "/bitfall.log");
  if (engine.buildList().empty()) {
    std::cerr << "bitfall: " << engine.assetsDir() << "/scenes/build.json names no scene to start on\n";
    return 2;
  }

  if (headless || !script.empty()) {
    if (script.empty()) {
      std::cerr << "bitfall: --headless needs --script FILE\n";
      return 2;
    }
    return runHeadless(engine, script);
  }
  bf::DesktopOptions options;
  options.fullscreen = fullscreen && !windowed;
  options.reducedFlashing = reducedFlashing;
  options.pauseOnFocusLoss = !keepRunningUnfocused;
  options.startScene = scene.empty() ? engine.buildList().front() : scene;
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
