// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display a desktop benchmark draws on: the one it was started on, or else a virtual one of its own.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/ModuleInterface.h"

namespace bf::bench {

// Without a display, runs the program again under xvfb-run on a screen of `screen` ("1080x1920") and does not
// return; false if there is no xvfb-run to do it with. With one, true.
inline bool onADisplay(int argc, char** argv, const std::string& screen) {
  if (std::getenv("DISPLAY") || std::getenv("BITFALL_BENCH_IN_XVFB")) return true;
  setenv("BITFALL_BENCH_IN_XVFB", "1", 1);
  std::string screenArg = "-screen 0 " + screen + "x24";
  std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                             screenArg.data()};
  for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  execvp("xvfb-run", args.data());
  return false;
}

// DesktopSession::open, tried again for up to two seconds while the display does not answer: on a busy
// machine a virtual display just started may not yet. Any other failure is final at once.
inline Result<std::unique_ptr<DesktopSession>> openSession(Engine& engine, const DesktopOptions& options) {
  auto session = DesktopSession::open(desktopHost(), engine, options);
  for (int tries = 0; !session && session.error().find("does not answer") != std::string::npos && tries < 20;
       ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    session = DesktopSession::open(desktopHost(), engine, options);
  }
  return session;
}

}  // namespace bf::bench
