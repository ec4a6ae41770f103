// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop backend's entry point: opens the game window and runs the engine in it until the player closes
// it or the game quits. Each frame: input from SDL, engine.frame(real delta), drawing, the swap, then our own
// frame limiter at the game's target frame rate.
#include <string>

#include "platform/desktop/Png.h"

namespace bf {

class Engine;
struct DesktopHost;

struct DesktopOptions {
  bool fullscreen = false;
  int width = 540,
      height = 960;            // the window when not full screen; 0 by 0 fits the screen (see WindowOptions)
  bool fitLargerSize = false;  // the size the player's options kept, fitted when the screen is smaller
  RgbaImage icon;              // the window's icon; empty for none
  // A scene to load before the first frame: a name from the build list, or a path to a scene file (ending in
  // ".json"). Empty: nothing is loaded here (the caller has loaded one already, or will through the game).
  std::string startScene;
  // With a file, frame `screenshotFrame` (1 is the first) is written there as a PNG and the run ends. Such a
  // run steps exactly 1/frame-rate seconds a frame, without waiting, so that the picture is the same every
  // time.
  std::string screenshotFile;
  int screenshotFrame = 60;
  // The game hears when the window loses the focus or is hidden (Input::focused, Input::visible), and pauses
  // a run.
  bool pauseOnFocusLoss = true;
  bool reducedFlashing = false;
  bool sound = true;
};

// 0 when the run ended normally; 1 when something failed after the window opened (the start scene did not
// load, the screenshot could not be written); 2 when there is no window to be had (no display). Each failure
// is said in one line on stderr as well as in the log. Every call into the engine goes through `host`.
int runDesktop(const DesktopHost& host, Engine& engine, const DesktopOptions& options);

}  // namespace bf
