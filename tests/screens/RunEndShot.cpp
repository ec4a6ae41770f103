// SPDX-License-Identifier: GPL-3.0-or-later
// run_end_shot: the play scene brought to a moment of a run by a scenario (a death, a respawn, the run-end
// screens, the rewarded ad, the debug panel), then shown in the real window for a screenshot under Xvfb.
//   run_end_shot --script steps.json --screenshot shot.png [--after-frames N] [--debug]
//                [--window WxH (0x0 fits the screen)] [--fullscreen] [--reduced-flashing]
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/app/Scenario.h"
#include "platform/core/Engine.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/ModuleInterface.h"

int main(int argc, char** argv) {
  CLI::App cli{"A moment of a run, reached by a scenario, in the desktop window."};
  bf::DesktopOptions opts;
  std::string dataDir, script;
  bool debug = false;
  cli.add_option("--script", script, "Scenario steps to run before the window opens")->required();
  cli.add_option("--screenshot", opts.screenshotFile, "Write a PNG of frame N and exit")->required();
  cli.add_option("--after-frames", opts.screenshotFrame, "Frame of the window to take");
  cli.add_option("--data-dir", dataDir, "Data folder (default: the XDG data folder)");
  cli.add_flag("--debug", debug, "Run with the debug tools");
  std::string window;
  cli.add_option("--window", window, "The window's size, WIDTHxHEIGHT (0x0 fits the screen)");
  cli.add_flag("--fullscreen", opts.fullscreen, "Full screen");
  cli.add_flag("--reduced-flashing", opts.reducedFlashing, "Tone the flashing down");
  CLI11_PARSE(cli, argc, argv);
  opts.sound = false;
  if (!window.empty() && std::sscanf(window.c_str(), "%dx%d", &opts.width, &opts.height) != 2) {
    std::cerr << "run_end_shot: --window wants WIDTHxHEIGHT, not " << window << "\n";
    return 2;
  }

  std::ifstream in(script);
  bf::json steps = bf::json::parse(in, nullptr, false);
  if (steps.is_discarded()) {
    std::cerr << "run_end_shot: " << script << " is not valid JSON\n";
    return 1;
  }
  bf::EngineConfig config;
  config.dataDir = dataDir;
  bf::Engine engine(config);
  engine.app().setOffline(true);
  engine.app().setDebugTools(debug);
  bf::ScenarioDriver driver(engine);
  if (!driver.run(steps, std::cout)) {
    std::cerr << "run_end_shot: the scenario failed\n";
    return 1;
  }
  return bf::runDesktop(bf::desktopHost(), engine, opts);
}
