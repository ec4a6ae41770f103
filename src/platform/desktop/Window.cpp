// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/Window.h"

#include <algorithm>

#include "platform/desktop/Gl.h"

namespace bf {

WindowSize fitWindow(int usableW, int usableH) {
  if (usableW > usableH) {
    // A desktop screen: a landscape window of most of its height, the portrait playfield in its middle and
    // the room beside it for the panels.
    int h = usableH * 85 / 100;
    int w = std::min(h * 16 / 9, usableW * 95 / 100);
    return {std::max(w, 320), std::max(h, 180)};
  }
  int h = usableH * 9 / 10;
  int w = h * 9 / 16;
  if (w > usableW * 9 / 10) {
    w = usableW * 9 / 10;
    h = w * 16 / 9;
  }
  return {std::max(w, 180), std::max(h, 320)};
}

Result<std::unique_ptr<Window>> Window::open(const WindowOptions& options) {
  // A touch screen or a mouse must not also produce the other kind of event: one press is one press.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return Error{std::string("cannot open a window: ") + SDL_GetError()};
  // With no display SDL falls back to drawing off screen, which no one would see: that is no window either,
  // unless it was asked for by name.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // A display that is named but does not answer (a virtual one not yet up, or gone) is not an unset one.
    const char* display = SDL_getenv("DISPLAY");
    if (display && *display)
      return Error{std::string("cannot open a window: no display found (DISPLAY \"") + display +
                   "\" does not answer)"};
    return Error{"cannot open a window: no display found (DISPLAY is not set)"};
  }

#if BITFALL_GLES
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // the world is drawn straight into the window
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  std::unique_ptr<Window> w(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, width = options.width, height = options.height;
  SDL_Rect usable{0, 0, 540, 960 * 10 / 9};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  // A size kept from a larger screen than this one fits this one instead.
  if (width <= 0 || height <= 0 || (options.fitLargerSize && (width > usable.w || height > usable.h))) {
    WindowSize fit = fitWindow(usable.w, usable.h);
    width = fit.width;
    height = fit.height;
    x = usable.x + (usable.w - width) / 2;
    y = usable.y + (usable.h - height) / 2;
  }
  // Full screen from the start opens at the screen's size, the windowed size kept for leaving it: with no
  // window manager to resize it (a bare X server), a small window made full screen stays small.
  SDL_Rect screen{x, y, width, height};
  if (options.fullscreen && SDL_GetDisplayBounds(0, &screen) != 0) screen = {x, y, width, height};
  w->window_ = SDL_CreateWindow(options.title.c_str(), screen.x, screen.y, screen.w, screen.h, flags);
  if (w->window_ && options.fullscreen) SDL_SetWindowSize(w->window_, width, height);
  if (!w->window_) {
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (why.find("GLX") != std::string::npos || why.find("OpenGL") != std::string::npos)
      return Error{"cannot open a window: the display offers no OpenGL 3.3 (" + why +
                   "); the game needs an OpenGL 3.3 driver, such as Mesa's (Debian package libgl1-mesa-dri)"};
    return Error{"cannot open a window: " + why};
  }
  SDL_SetWindowMinimumSize(w->window_, 180, 180);
  if (const RgbaImage* icon = options.icon; icon && icon->width > 0) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon->pixels.data()), icon->width,
                                           icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
      SDL_SetWindowIcon(w->window_, surface);
      SDL_FreeSurface(surface);
    }
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) return Error{std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError()};
  if (Status s = gl::loadFunctions(); !s) return Error{s.error()};
  return w;
}

// The context goes before the window it was made for; either may be null when opening stopped
// halfway.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::fullscreen() const {
  // The desktop full screen flag contains this bit, so the test holds for both of SDL's full
  // screen modes.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::setFullscreen(bool on) {
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// On a high-DPI display this can be larger than windowBox(), so mouse positions must not be
// measured against it.
Letterbox Window::drawableBox() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return Letterbox(w, h);
}

Letterbox Window::windowBox() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return Letterbox(w, h);
}

bool Window::setVsync(bool on) {
  return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

std::string Window::rendererName() const {
  // glGetString returns null without a current context, and a null pointer must not reach
  // std::string.
  const GLubyte* r = glGetString(GL_RENDERER);
  const GLubyte* v = glGetString(GL_VERSION);
  return std::string(r ? reinterpret_cast<const char*>(r) : "?") + ", " +
         (v ? reinterpret_cast<const char*>(v) : "?");
}

}  // namespace bf
