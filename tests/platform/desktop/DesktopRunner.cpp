// SPDX-License-Identifier: GPL-3.0-or-later
// desktop_runner: opens the desktop backend on one scene, as the game's own program will. Used by the window
// smoke test and for looking at scenes while the game's program is being written.
//   desktop_runner --scene Demo [--screenshot shot.png --after-frames 60] [--fullscreen] [--glitch]
//                  [--size 800x600]
#include <CLI/CLI.hpp>

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/ModuleInterface.h"
#include "platform/render/ScreenEffects.h"

int main(int argc, char** argv) {
  CLI::App cli{"Opens one scene in the desktop window."};
  bf::DesktopOptions opts;
  std::string dataDir;
  bool windowed = false, noSound = false, glitch = false;
  cli.add_option("--scene", opts.startScene, "Scene name or .json file")->required();
  cli.add_option("--data-dir", dataDir, "Data folder (default: the XDG data folder)");
  cli.add_option("--screenshot", opts.screenshotFile, "Write a PNG of frame N and exit");
  cli.add_option("--after-frames", opts.screenshotFrame, "Frame to take the screenshot of");
  cli.add_flag("--fullscreen", opts.fullscreen, "Start full screen");
  cli.add_flag("--windowed", windowed, "Start in a window (the default)");
  cli.add_flag("--no-sound", noSound, "Do not open the sound device");
  cli.add_flag("--reduced-flashing", opts.reducedFlashing, "Tone the glitch effect down");
  cli.add_flag("--glitch", glitch, "Run the screen glitch from the start");
  std::string size;
  cli.add_option("--size", size, "Window size, WIDTHxHEIGHT pixels (default 540x960)");
  CLI11_PARSE(cli, argc, argv);
  if (windowed) opts.fullscreen = false;
  if (!size.empty() && std::sscanf(size.c_str(), "%dx%d", &opts.width, &opts.height) != 2) {
    std::fprintf(stderr, "desktop_runner: --size wants WIDTHxHEIGHT, not \"%s\"\n", size.c_str());
    return 2;
  }
  opts.sound = !noSound;

  bf::EngineConfig config;
  config.dataDir = dataDir;
  bf::Engine engine(config);
  if (glitch) engine.system<bf::ScreenEffects>().glitch(600, 1);
  return bf::runDesktop(bf::desktopHost(), engine, opts);
}
