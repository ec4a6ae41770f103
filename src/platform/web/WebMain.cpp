// SPDX-License-Identifier: GPL-3.0-or-later
// The page's program: the game in a browser. By the time main() runs, the page's start-up (pre.js) has
// brought the data folder in from IndexedDB and asked whether a server serves the page; main() opens the same
// session the desktop window runs (the window module's code, linked in) and hands the loop to the browser,
// one engine frame per animation frame.
#include <emscripten.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/app/FieldAccess.h"
#include "platform/app/Scenario.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/PlayerOptions.h"
#include "platform/core/Translation.h"
#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/ModuleInterface.h"
#include "platform/services/ServicesSystem.h"

namespace bf {
namespace {

constexpr const char* kDataFolder = "/data";
constexpr const char* kAssetsFolder = "/assets";
constexpr const char* kLocaleFolder = "/locale";
// A frame that took less than this leaves room for one piece of the background's work (a sound made).
constexpr double kRoomForBackgroundMs = 8.0;

struct Page {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<DesktopSession> session;
  double lastFrame = 0;
  bool ended = false;
};

Page& page() {
  static Page p;
  return p;
}

// The page hears of every error line (window.bitfall.errors); the console has them all already.
void passErrorsToPage(Log& log) {
  for (const LogLine& line : log.take())
    if (line.level == LogLevel::Error) EM_ASM({ Module.bitfallError(UTF8ToString($0)); }, line.text.c_str());
}

void end(const std::string& why) {
  Page& p = page();
  p.ended = true;
  emscripten_cancel_main_loop();
  p.session.reset();
  EM_ASM({ Module.bitfallEnded(UTF8ToString($0)); }, why.c_str());
}

void frame() {
  Page& p = page();
  if (p.ended) return;
  Engine& engine = *p.engine;
  double start = emscripten_get_now();
  p.session->pollEvents();
  // The first frame, and the first after a hidden tab (the browser stops calling us), step as little as the
  // clock allows rather than the time away.
  float delta = p.lastFrame > 0 ? float((start - p.lastFrame) / 1000.0) : 0.0f;
  p.lastFrame = start;
  p.session->frame(delta);
  p.session->present();
  double took = emscripten_get_now() - start;
  EM_ASM({ Module.bitfallFrameDrawn($0); }, took);
  passErrorsToPage(engine.log());
  if (took < kRoomForBackgroundMs) AudioClip::makeNextQueued();
  if (engine.app().quitRequested()) end("The game has ended. Reload the page to play again.");
}

}  // namespace
}  // namespace bf

extern "C" {

// One frame at once, outside the browser's animation frames: the page calls it as the tab hides, so that the
// game hears of it (and pauses a run) before the browser stops drawing the page.
EMSCRIPTEN_KEEPALIVE void bfFrameNow() {
  if (bf::page().engine && !bf::page().ended) bf::frame();
}

// A field as the headless driver reads it (FieldAccess.h), as JSON text: {"value": ...} or {"error": "..."}.
// With no field, everything the driver's `dump` gives. The text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* bfRead(const char* path, const char* field) {
  static std::string out;
  bf::json answer;
  try {
    if (!bf::page().engine) throw bf::ScenarioError("the game has not started");
    const bf::FieldAccess fields(*bf::page().engine);
    answer["value"] = *field ? fields.get(path, field) : fields.dump(path);
  } catch (const std::exception& e) {
    answer = {{"error", e.what()}};
  }
  out = answer.dump();
  return out.c_str();
}
}

int main(int argc, char** argv) {
  using namespace bf;
  std::string services;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--services") services = argv[i + 1];

  Page& p = page();
  EngineConfig config;
  config.dataDir = kDataFolder;
  config.assetsDir = kAssetsFolder;
  p.engine = std::make_unique<Engine>(config);
  Engine& engine = *p.engine;
  engine.log().info("[web] Bitfall started in a browser");

  const std::string optionsPath = std::string(kDataFolder) + "/bitfall.conf";
  LoadedOptions kept = loadPlayerOptions(optionsPath, engine.app().options());
  for (const std::string& problem : kept.problems) engine.log().warning("[options] " + problem);
  engine.app().useOptionsFile(optionsPath, kept.options);
  // The options' language, else the browser's (pre.js gives its list to the environment, as a desktop's is).
  const LanguageChoice shown = useLanguage(kept.options.language, kLocaleFolder);
  for (const std::string& problem : shown.problems) engine.log().warning("[language] " + problem);
  engine.log().info("[language] " +
                    (shown.catalogs.empty() ? std::string("English") : shown.catalogs.front()));
  if (!services.empty()) {
    engine.log().info("[web] playing online through " + services);
    engine.system<ServicesSystem>().useServer(services, "", true);
  }

  DesktopOptions options;
  options.startScene = engine.buildList().empty() ? "" : engine.buildList().front();
  options.reducedFlashing = kept.options.reducedFlashing;
  // The page, not the window, has the size: the canvas fills it (see index.html).
  options.fullscreen = false;
  auto opened = DesktopSession::open(desktopHost(), engine, options);
  if (!opened) {
    engine.log().error("[web] " + opened.error());
    passErrorsToPage(engine.log());
    EM_ASM({ Module.bitfallEnded(UTF8ToString($0)); }, ("The game cannot start: " + opened.error()).c_str());
    return 1;
  }
  p.session = std::move(*opened);
  emscripten_set_main_loop(frame, 0, false);
  return 0;
}
