// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An open desktop run: the window, the renderer, the sound output and the input mapping around one engine,
// one frame at a time. runDesktop() drives it; the benchmarks drive it frame by frame.
#include <memory>

#include "platform/core/Gizmos.h"
#include "platform/core/Log.h"
#include "platform/core/Result.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/FrameRenderer.h"
#include "platform/desktop/InputMapper.h"
#include "platform/desktop/Window.h"

namespace bf {

struct DesktopHost;
class SdlAudioOutput;

class DesktopSession {
 public:
  // Opens the window and everything drawn in it, installs the sound output and loads the start scene. Errors
  // say what is missing (no display, no OpenGL 3.3, a scene that does not load). Every call into the engine
  // goes through `host`, which outlives the session.
  static Result<std::unique_ptr<DesktopSession>> open(const DesktopHost& host, Engine& engine,
                                                      const DesktopOptions& options);
  ~DesktopSession();

  // Reads the window's events into the engine's input. False once the player closed the window.
  bool pollEvents();
  // Whether the last pollEvents() read any event.
  bool heardInput() const { return heardInput_; }
  // Whether nothing on screen moves by itself: the game paused, or no glitch running and no physics body
  // awake.
  bool still();
  // Sleeps up to `seconds`, or until the window has an event (left in the queue for pollEvents()).
  void waitForEvent(double seconds);
  // Runs one engine frame of `delta` seconds and draws it into the back buffer (not yet shown).
  void frame(float delta);
  // Draws the current state again without advancing it.
  void redraw();
  // Shows the frame drawn; the first one also starts the gamepads.
  void present();
  // Waits until the GL driver has finished every command (benchmarks).
  void finish();

  Window& window() { return *window_; }
  FrameRenderer& renderer() { return *renderer_; }

 private:
  DesktopSession(const DesktopHost& host, Engine& engine, const DesktopOptions& options)
      : host_(host), engine_(engine), options_(options) {}
  void log(LogLevel level, std::string_view line);
  void handleKey(const SDL_Event& e);
  // The focus and the window shown or hidden, as the game hears them (Input::focused, Input::visible).
  void windowEvent(Uint8 event);
  // Key bindings and gamepads as the player's options say, and with `window` full screen and reduced
  // flashing.
  void applyOptions(bool window);
  // Writes options changed by the window itself (F11, the size at the end), except in a screenshot run.
  void keepOptions(const PlayerOptions& o);
  void syncTextInput();

  const DesktopHost& host_;
  Engine& engine_;
  DesktopOptions options_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<FrameRenderer> renderer_;
  SdlAudioOutput* audio_ = nullptr;  // owned by the engine's audio system
  InputMapper mapper_;
  Gizmos gizmos_;
  bool showColliders_ = false;
  bool typing_ = false;
  bool heardInput_ = false;
  bool padsStarted_ = false;
  uint64_t optionsRevision_ = 0;
};

}  // namespace bf
