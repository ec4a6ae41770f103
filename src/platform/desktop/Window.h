// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context, resizable, windowed or full screen (F11
// toggles). Opening it loads the GL functions through GLEW.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/desktop/Letterbox.h"
#include "platform/desktop/Png.h"

namespace bf {

struct WindowOptions {
  std::string title = "Bitfall";
  // Window size when windowed; 0 by 0 fits the screen (fitWindow), centred in it.
  int width = 540, height = 960;
  bool fullscreen = false;
  bool fitLargerSize = false;       // a size larger than the desktop's usable area fits the screen instead
  const RgbaImage* icon = nullptr;  // the window's icon, if any
};

// The size a 0 by 0 window opens at, for a usable desktop area of `usableW` x `usableH` pixels: on a screen
// wider than tall a 16:9 window 85 % of its height (and at most 95 % of its width); on a tall one the
// largest 9:16 window within 90 % of its height and width.
struct WindowSize {
  int width, height;
};
WindowSize fitWindow(int usableW, int usableH);

class Window {
 public:
  // Initialises SDL's video (the caller has not) and opens the window. The message says what is missing.
  static Result<std::unique_ptr<Window>> open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* handle() const { return window_; }

  bool fullscreen() const;
  void setFullscreen(bool on);
  void toggleFullscreen() { setFullscreen(!fullscreen()); }

  // The view in drawable pixels (for drawing) and in window coordinates (for mouse and touch events).
  Letterbox drawableBox() const;
  Letterbox windowBox() const;

  // Vertical sync on or off; false when the driver cannot (Xvfb cannot, and that is fine: the limiter paces
  // us).
  bool setVsync(bool on);
  void swap() { SDL_GL_SwapWindow(window_); }

  // The GL driver's own name, for the log.
  std::string rendererName() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace bf
