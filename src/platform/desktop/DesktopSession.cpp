// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/DesktopSession.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/desktop/ModuleInterface.h"
#include "platform/desktop/SdlAudioOutput.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenEffects.h"
#include "platform/ui/UiSystem.h"

namespace bf {

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isPlainName(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// A scene by name from the build list, else assets/scenes/<name>.json (scenes outside the build list, such as
// the demo); a path ending in ".json" is loaded as it is.
Status loadStartScene(const DesktopHost& host, Engine& engine, const std::string& scene) {
  if (endsWith(scene, ".json")) return host.loadSceneFile(engine, scene, "");
  if (host.buildIndexOf(engine, scene) >= 0) return host.loadScene(engine, scene);
  if (!isPlainName(scene)) return Status::fail("\"" + scene + "\" is neither a scene name nor a .json file");
  std::string file = engine.assetsDir() + "/scenes/" + scene + ".json";
  if (!std::filesystem::exists(file))
    return Status::fail("no scene \"" + scene + "\" (looked for " + file + ")");
  return host.loadSceneFile(engine, file, scene);
}

}  // namespace

Result<std::unique_ptr<DesktopSession>> DesktopSession::open(const DesktopHost& host, Engine& engine,
                                                             const DesktopOptions& options) {
  std::unique_ptr<DesktopSession> s(new DesktopSession(host, engine, options));
  WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.fullscreen = options.fullscreen;
  wo.icon = &options.icon;
  wo.fitLargerSize = options.fitLargerSize;
  auto window = Window::open(wo);
  if (!window) return Error{window.error()};
  s->window_ = std::move(*window);
  s->log(LogLevel::Info, "[desktop] OpenGL: " + s->window_->rendererName());
  s->applyOptions(false);

  auto renderer = FrameRenderer::create(host, engine.log());
  if (!renderer) return Error{renderer.error()};
  s->renderer_ = std::move(*renderer);

  // The systems the frame draws from exist from the start, so that what the game sets on them holds.
  host.render(engine);
  host.ui(engine);
  host.effects(engine).setReducedFlashing(options.reducedFlashing);
  if (options.sound)
    if (auto out = SdlAudioOutput::open(host, engine.log())) {
      s->log(LogLevel::Info, std::string("[desktop] sound: ") + out->driver());
      s->audio_ = out.get();
      host.setAudioOutput(engine, std::move(out));
    }

  // SDL starts with text input on; it is turned on only while a field is being edited.
  SDL_StopTextInput();

  if (!options.startScene.empty()) {
    Status st = loadStartScene(host, engine, options.startScene);
    if (!st) return Error{"the start scene does not load: " + st.error()};
  }
  return s;
}

void DesktopSession::log(LogLevel level, std::string_view line) {
  host_.write(engine_.log(), level, line);
}

void DesktopSession::keepOptions(const PlayerOptions& o) {
  if (!options_.screenshotFile.empty() || o == engine_.app().options()) return;
  if (Status st = host_.setOptions(engine_, o); !st) log(LogLevel::Warning, "[options] " + st.error());
}

DesktopSession::~DesktopSession() {
  // The window's size is kept for the next start, as the player left it.
  if (window_ && !window_->fullscreen()) {
    PlayerOptions o = engine_.app().options();
    Letterbox box = window_->windowBox();
    o.windowWidth = box.windowWidth();
    o.windowHeight = box.windowHeight();
    keepOptions(o);
  }
  // The engine outlives us: its sound goes back to the silent output before SDL's audio closes.
  if (audio_) host_.setAudioOutput(engine_, nullptr);
  renderer_.reset();
  window_.reset();
  mapper_.closePads();
  if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopSession::windowEvent(Uint8 event) {
  Input& in = engine_.input();
  // Nothing may stay stuck down while another window has the keys.
  if (event == SDL_WINDOWEVENT_FOCUS_LOST) mapper_.releaseAll(in);
  if (!options_.pauseOnFocusLoss || !options_.screenshotFile.empty()) return;
  switch (event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      in.setFocused(event == SDL_WINDOWEVENT_FOCUS_GAINED);
      break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
      in.setVisible(false);
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      in.setVisible(true);
      break;
    default:
      break;
  }
}

void DesktopSession::handleKey(const SDL_Event& e) {
  if (e.type == SDL_KEYDOWN && !e.key.repeat) {
    switch (e.key.keysym.scancode) {
      case SDL_SCANCODE_F11: {
        window_->toggleFullscreen();
        PlayerOptions o = engine_.app().options();
        o.fullscreen = window_->fullscreen();
        keepOptions(o);
        return;
      }
      case SDL_SCANCODE_F3:
        showColliders_ = !showColliders_;
        return;
      default:
        break;
    }
  }
  if (typing_ && e.key.keysym.scancode != SDL_SCANCODE_ESCAPE) {
    // While a field is being edited the keys are letters, not the game's controls.
    if (e.type != SDL_KEYDOWN) return;
    InputField* field = host_.editedField(engine_);
    if (!field) return;
    if (e.key.keysym.sym == SDLK_BACKSPACE)
      host_.deleteBackward(*field);
    else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
      host_.endEdit(*field);
    return;
  }
  mapper_.handle(e, engine_.input(), window_->windowBox());
}

void DesktopSession::syncTextInput() {
  bool editing = host_.editedField(engine_) != nullptr;
  if (editing == typing_) return;
  typing_ = editing;
  if (editing)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

void DesktopSession::applyOptions(bool window) {
  optionsRevision_ = engine_.app().optionsRevision();
  const PlayerOptions& o = engine_.app().options();
  for (const std::string& problem : mapper_.configure(o, engine_.input().actions()))
    log(LogLevel::Warning, "[options] " + problem);
  // At the start the command line may have said otherwise for this run; later changes come from the player.
  if (!window) return;
  if (window_->fullscreen() != o.fullscreen) window_->setFullscreen(o.fullscreen);
  host_.effects(engine_).setReducedFlashing(o.reducedFlashing);
}

bool DesktopSession::pollEvents() {
  engine_.input().beginFrame();
  syncTextInput();
  if (engine_.app().optionsRevision() != optionsRevision_) applyOptions(true);
  SDL_Event e;
  bool open = true;
  heardInput_ = false;
  while (SDL_PollEvent(&e)) {
    heardInput_ = true;
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        windowEvent(e.window.event);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        handleKey(e);
        break;
      case SDL_TEXTINPUT:
        if (InputField* field = host_.editedField(engine_)) host_.typeText(*field, e.text.text);
        break;
      default:
        mapper_.handle(e, engine_.input(), window_->windowBox());
        break;
    }
  }
  return open;
}

bool DesktopSession::still() {
  return host_.still(engine_);
}

void DesktopSession::waitForEvent(double seconds) {
  if (seconds > 0) SDL_WaitEventTimeout(nullptr, int(std::ceil(seconds * 1000)));
}

void DesktopSession::frame(float delta) {
  // The game lays its panels out in the room the window leaves beside the reference screen, and so does
  // the engine whose picture the window shows instead (a run watched again).
  const Letterbox box = window_->drawableBox();
  const Rect area{box.toReference(Vec2(0.0f)),
                  box.toReference(Vec2(float(box.windowWidth()), float(box.windowHeight())))};
  host_.ui(engine_).setWindowArea(area);
  if (Engine* shown = host_.render(engine_).standIn().engine.get()) host_.ui(*shown).setWindowArea(area);
  host_.frame(engine_, delta);
  redraw();
}

void DesktopSession::redraw() {
  gizmos_.clear();
  if (showColliders_) host_.drawEditorView(engine_, gizmos_);
  renderer_->draw(engine_, window_->drawableBox(), showColliders_ ? &gizmos_ : nullptr);
}

void DesktopSession::present() {
  window_->swap();
  if (padsStarted_) return;
  // Gamepads start once the first frame is on screen: the pads already plugged in arrive as events, in time
  // for the next frame, and the window does not wait for the joystick scan.
  padsStarted_ = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    log(LogLevel::Info, std::string("[desktop] no gamepads: ") + SDL_GetError());
}

void DesktopSession::finish() {
  glFinish();
}

}  // namespace bf
