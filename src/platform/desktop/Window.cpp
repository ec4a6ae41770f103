#include "platform/desktop/Window.h"

#include "platform/desktop/Gl.h"

namespace bf {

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
    return Error{"cannot open a window: no display found (DISPLAY is not set)"};
  }

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // the world is drawn straight into the window
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  std::unique_ptr<Window> w(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
  if (!w->window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return Error{std::string("cannot open a window: ") + SDL_GetError()};
  }
  SDL_SetWindowMinimumSize(w->window_, 180, 320);
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) return Error{std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError()};
  if (Status s = gl::initGlew(); !s) return Error{s.error()};
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::setFullscreen(bool on) {
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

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
  const GLubyte* r = glGetString(GL_RENDERER);
  const GLubyte* v = glGetString(GL_VERSION);
  return std::string(r ? reinterpret_cast<const char*>(r) : "?") + ", " +
         (v ? reinterpret_cast<const char*>(v) : "?");
}

}  // namespace bf
