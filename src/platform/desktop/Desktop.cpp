// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/Desktop.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/FrameLimiter.h"
#include "platform/desktop/ModuleInterface.h"
#include "platform/desktop/RestPacer.h"
#include "platform/desktop/Screenshot.h"

namespace bf {

namespace {

double seconds() {
  return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

int fail(const DesktopHost& host, Engine& engine, int code, const std::string& message) {
  host.write(engine.log(), LogLevel::Error, "[desktop] " + message);
  std::cerr << "bitfall: " << message << "\n";
  return code;
}

// Frames per second the limiter keeps: the game's target, or 60 when the game leaves it to the display and
// the display cannot pace us.
int limiterRate(const Application& app, bool vsync) {
  int fps = app.targetFrameRate();
  if (fps > 0) return fps;
  return vsync ? 0 : 60;
}

}  // namespace

int runDesktop(const DesktopHost& host, Engine& engine, const DesktopOptions& options) {
  auto opened = DesktopSession::open(host, engine, options);
  if (!opened) {
    bool noWindow = opened.error().rfind("cannot open a window", 0) == 0;
    return fail(host, engine, noWindow ? 2 : 1, opened.error());
  }
  DesktopSession& session = **opened;
  bool screenshot = !options.screenshotFile.empty();
  int fixedRate = engine.config().frameRate > 0 ? engine.config().frameRate : 60;

  int vsyncCount = engine.app().vsyncInterval();
  bool vsync = session.window().setVsync(vsyncCount > 0) && vsyncCount > 0;
  FrameLimiter limiter(limiterRate(engine.app(), vsync));
  double last = seconds();
  RestPacer rest(last);
  int frames = 0;

  while (!engine.app().quitRequested()) {
    if (!session.pollEvents()) break;
    double now = seconds();
    if (session.heardInput()) rest.noteInput(now);
    float delta = screenshot ? 1.0f / float(fixedRate) : float(now - last);
    last = now;
    session.frame(delta);
    ++frames;
    if (screenshot && frames >= options.screenshotFrame) {
      const Letterbox box = session.window().drawableBox();
      Status st = writePng(options.screenshotFile, readBackBuffer(box.windowWidth(), box.windowHeight()));
      if (!st) return fail(host, engine, 1, st.error());
      host.write(engine.log(), LogLevel::Info,
                 "[desktop] frame " + std::to_string(frames) + " written to " + options.screenshotFile);
      break;
    }
    session.present();
    if (screenshot) continue;

    if (engine.app().vsyncInterval() != vsyncCount) {
      vsyncCount = engine.app().vsyncInterval();
      vsync = session.window().setVsync(vsyncCount > 0) && vsyncCount > 0;
    }
    bool resting = rest.resting(seconds(), session.still());
    int rate = resting ? RestPacer::kRestRate : limiterRate(engine.app(), vsync);
    if (rate != limiter.rate()) limiter.setRate(rate);
    double wait = limiter.wait(seconds());
    // At rest the wait ends with the player's first input, which is then answered by the very next frame.
    if (resting)
      session.waitForEvent(wait);
    else if (wait > 0)
      std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  return 0;
}

}  // namespace bf
