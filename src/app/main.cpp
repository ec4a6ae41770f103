// SPDX-License-Identifier: GPL-3.0-or-later
// bitfall: the game window, or a headless scenario run, or the save-file tools.
#include <CLI/CLI.hpp>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/GameIcon.h"
#include "app/ModuleFile.h"
#include "platform/app/Scenario.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/InputRecording.h"
#include "platform/core/InstallLayout.h"
#include "platform/core/JsonFile.h"
#include "platform/core/PlayerOptions.h"
#include "platform/core/TempFolder.h"
#include "platform/core/Translation.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/ModuleInterface.h"
#include "platform/services/AdsSettings.h"
#include "platform/services/ServicesSystem.h"
#include "progression/SaveCommand.h"
#include "run/ReplayCommand.h"

namespace {

// Results become exit codes here: 2 when the scenario file cannot be read, 1 when the driver
// reports that the run failed, 0 when it passed. The driver writes to standard output, which keeps
// its report apart from the error lines.
int runHeadless(bf::Engine& engine, const std::string& scriptFile) {
  auto steps = bf::readJsonFile(scriptFile);
  if (!steps) {
    std::cerr << "bitfall: scenario " << steps.error() << "\n";
    return 2;
  }
  bf::ScenarioDriver driver(engine);
  return driver.run(steps.value(), std::cout) ? 0 : 1;
}

// The window lives in a module loaded only to open one (see the top CMakeLists.txt), so that a headless run
// never loads SDL, OpenGL or the libraries behind them.
int runWindow(bf::Engine& engine, const bf::DesktopOptions& options) {
  const std::filesystem::path dir = bf::programDir();
  std::string why;
  for (const std::filesystem::path& at : {dir, (dir / BITFALL_INSTALLED_MODULES).lexically_normal()}) {
    std::string file = (at / "bitfall-desktop.so").string();
    if (std::string problem = bf::moduleFileProblem(file); !problem.empty()) {
      why += "\n  " + file + ": " + problem;
      continue;
    }
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      why += "\n  " + std::string(dlerror());
      continue;
    }
    using Entry = const bf::DesktopModule* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(module, "bitfallDesktopModule"));
    const bf::DesktopModule* m = entry ? entry() : nullptr;
    if (!m) {
      std::cerr << "bitfall: " << file
                << " is not a Bitfall window module (it has no bitfallDesktopModule entry)\n";
      return 1;
    }
    // Nothing of the module but its version is read before the version is known to be ours.
    if (m->interfaceVersion != bf::kDesktopInterfaceVersion) {
      std::cerr << "bitfall: the window module " << file << " speaks interface version "
                << m->interfaceVersion << ", this program speaks version " << bf::kDesktopInterfaceVersion
                << ": install the window module built with this program\n";
      return 1;
    }
    return m->run(bf::desktopHost(), engine, options);
  }
  std::cerr << "bitfall: the window module cannot be loaded:" << why << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "save")
    return bf::runSaveCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);

  CLI::App cli{"Bitfall: fall, bounce, break, glitch."};
  cli.set_version_flag("--version", "bitfall " BITFALL_VERSION);
  cli.footer(
      "Save files:\n"
      "  bitfall save dump FILE                  print a save file as JSON\n"
      "  bitfall save write FILE --kind progression|choice|settings Field=Value ...\n"
      "                                          write a save file with these fields");
  std::string dataDir, assetsDir = bf::defaultAssetsDir().string(), script, screenshot, scene, adStoreId,
                       replayFile, language, services, playerName;
  uint64_t seed = 1;
  int afterFrames = 60;
  bool headless = false, offline = false, debug = false, windowed = false, fullscreen = false,
       reducedFlashing = false, keepRunningUnfocused = false;
  cli.add_option("--data-dir", dataDir,
                 "Folder for saves, the log and local services (default: XDG data folder)");
  cli.add_option("--assets", assetsDir,
                 "Folder of scenes, templates, materials and sounds (default: the installed copy, or the "
                 "source tree of a build)")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--seed", seed, "Seed of the random source");
  cli.add_flag("--headless", headless, "Run without a window (with --script)");
  cli.add_option("--script", script, "Scenario file to run headless (JSON list of steps)");
  cli.add_flag("--offline", offline, "Behave as with no network: sign-in fails, no ads");
  cli.add_flag("--debug", debug, "Let the debug panel open with F1 or the backquote key");
  cli.add_option("--ad-store-id", adStoreId,
                 "Show ads, from the advertising service that knows the game as ID (default: the options "
                 "file's ad-store-id, else no ads)");
  auto isServerUrl = [](const std::string& url) {
    return url.starts_with("http://") || url.starts_with("https://")
               ? std::string()
               : "the server is an http:// or https:// URL";
  };
  cli.add_option("--services", services,
                 "Play online through this bitfall-server (default: the options file's services entry)")
      ->check(isServerUrl);
  cli.add_option(
      "--player-name", playerName,
      "The display name to register with online when no sign-in is kept, without asking (headless runs)");
  cli.add_flag("--windowed", windowed, "Start in a window");
  cli.add_flag("--fullscreen", fullscreen, "Start full screen");
  cli.add_flag("--reduced-flashing", reducedFlashing, "Tone the glitch effect down (no flicker)");
  cli.add_flag("--keep-running-unfocused", keepRunningUnfocused,
               "Keep playing when the window loses the focus (by default a run pauses)");
  cli.add_option("--screenshot", screenshot, "Write a PNG of frame N (--after-frames) and exit");
  cli.add_option("--after-frames", afterFrames, "Frame to take the screenshot of")
      ->check(CLI::Range(0, 5184000));
  cli.add_option("--scene", scene, "Scene to start in (default: the first of assets/scenes/build.json)");
  cli.add_option("--language", language,
                 "Language of the texts shown, as fr or de (default: the options file's, else the locale's; "
                 "headless: English)");
  cli.add_option("--replay", replayFile,
                 "Play a recorded run (a .bfr file of the data folder's Replays) in the window, or headless "
                 "with --headless");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end well; every usage error has one exit code, the manual's 2, whatever CLI11
    // calls it.
    return cli.exit(e) == 0 ? 0 : 2;
  }

  // A replay runs on a data folder of its own (the run's saves put back), so watching never touches the
  // player's.
  std::optional<bf::InputRecording> replay;
  std::optional<bf::TempFolder> replayData;
  if (!replayFile.empty()) {
    auto rec = bf::readRecordingFile(replayFile);
    if (!rec) {
      std::cerr << "bitfall: " << rec.error() << "\n";
      return 2;
    }
    if (!script.empty() || !scene.empty()) {
      std::cerr << "bitfall: --replay plays a recorded run on its own; leave out --script and --scene\n";
      return 2;
    }
    replayData.emplace("bitfall-replay");
    if (replayData->path().empty()) {
      std::cerr << "bitfall: no temporary folder can be made to play " << replayFile << " in\n";
      return 1;
    }
    replay = std::move(rec.value());
    dataDir = replayData->path();
    seed = replay->seed;
  }

  bf::EngineConfig config;
  config.dataDir = dataDir;
  config.assetsDir = assetsDir;
  config.seed = seed;
  bf::Engine engine(config);
  engine.app().setOffline(offline);
  engine.app().setDebugTools(debug);
  if (!adStoreId.empty()) bf::setAdStoreIdOverride(engine, adStoreId);
  const std::string& dataPath = engine.app().dataFolder();
  const std::string dataProblem = bf::dataFolderProblem(dataPath);
  if (!dataProblem.empty()) {
    // Said once here rather than by every save that fails; the game runs on with what it has in memory.
    std::cerr
        << "bitfall: the data folder " << dataPath << " cannot be used (" << dataProblem
        << "): nothing will be saved this time and the log goes to standard error only. Make it a folder you "
           "can write to, or choose another with --data-dir DIR.\n";
  }
  auto openLog = [&] {
    if (dataProblem.empty())
      engine.log().openFile(dataPath + "/bitfall.log",
                            "Bitfall " BITFALL_VERSION " started; assets " + assetsDir);
  };
  if (engine.buildList().empty()) {
    std::cerr << "bitfall: " << engine.assetsDir() << "/scenes/build.json names no scene to start on\n";
    return 2;
  }

  if (replay) {
    if (bf::Status s = bf::startReplay(engine, *replay); !s) {
      std::cerr << "bitfall: replay " << replayFile << " cannot be played: " << s.error() << "\n";
      return 2;
    }
    if (headless) return bf::finishReplayHeadless(engine, replayFile, std::cout);
  } else if (headless || !script.empty()) {
    // A scripted run is English unless told otherwise, whatever the machine's locale: what it prints is
    // compared.
    if (!language.empty())
      for (const std::string& problem : bf::useLanguage(language, bf::defaultLocaleDir()).problems)
        std::cerr << "bitfall: " << problem << "\n";
    if (script.empty()) {
      std::cerr << "bitfall: --headless needs --script FILE\n";
      return 2;
    }
    if (!scene.empty()) {
      std::cerr << "bitfall: --scene is for the window; a scenario starts its scene with a step such as "
                   "{\"load\": \""
                << scene << "\"}\n";
      return 2;
    }
    openLog();
    if (!services.empty()) engine.system<bf::ServicesSystem>().useServer(services, playerName, false);
    return runHeadless(engine, script);
  }
  bf::DataFolderLock lock(dataPath);
  if (lock.heldElsewhere()) {
    std::cerr << "bitfall: another Bitfall is already running with the data folder " << dataPath
              << ". Switch to that window, or start this one with --data-dir DIR.\n";
    return 1;
  }
  // Opened only now, so that a second game refused above leaves the running one's log alone.
  openLog();
  // The player's options file, which the command line overrides for this run only.
  bf::LoadedOptions kept = bf::loadPlayerOptions(bf::defaultOptionsPath(), engine.app().options());
  for (const std::string& problem : kept.problems) engine.log().warning("[options] " + problem);
  engine.app().useOptionsFile(bf::defaultOptionsPath(), kept.options);
  const bf::LanguageChoice shown =
      bf::useLanguage(language.empty() ? kept.options.language : language, bf::defaultLocaleDir());
  for (const std::string& problem : shown.problems) engine.log().warning("[language] " + problem);
  if (shown.language.empty())
    engine.log().info("[language] English");
  else if (shown.catalogs.empty())
    engine.log().warning("[language] no translation into " + shown.language + " is installed (in " +
                         bf::defaultLocaleDir().string() + "): the texts are shown in English");
  else
    engine.log().info("[language] " + shown.language + " from " + shown.catalogs.front());
  if (const std::string& url = services.empty() ? kept.options.services : services; !url.empty() && !replay)
    engine.system<bf::ServicesSystem>().useServer(url, playerName, true);
  bf::DesktopOptions options;
  options.fullscreen = fullscreen ? true : windowed ? false : kept.options.fullscreen;
  options.reducedFlashing = reducedFlashing || kept.options.reducedFlashing;
  options.icon = bf::drawGameIcon(64);
  options.width = kept.options.windowWidth;
  options.height = kept.options.windowHeight;
  options.fitLargerSize = true;
  options.pauseOnFocusLoss = !keepRunningUnfocused;
  if (!replay) options.startScene = scene.empty() ? engine.buildList().front() : scene;
  if (!screenshot.empty()) {
    options.screenshotFile = screenshot;
    options.screenshotFrame = afterFrames;
  }
  int rc = runWindow(engine, options);
  if (rc == 2 && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    // What every installed game has: its own replays, and scenarios written by hand.
    std::cerr << "bitfall: with no display the game runs headless:\n";
    const std::string best = dataPath + "/Replays/best.bfr";
    if (std::filesystem::is_regular_file(best))
      std::cerr << "  bitfall --headless --replay " << best << "   plays your best run again\n";
    std::cerr << "  bitfall --headless --script FILE   runs a scenario: a JSON list of steps, such as\n"
                 "    [{\"load\": \"Practice\"}, {\"press\": \"Space\"}, {\"seconds\": 5}, "
                 "{\"get\": \"#Player\", \"field\": \"Player.curState\"}]\n"
                 "  (man 6 bitfall lists the steps)\n";
  }
  return rc;
}
