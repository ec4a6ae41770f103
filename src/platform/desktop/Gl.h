// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// OpenGL 3.3 core through GLEW, and small owners for GL objects so that nothing leaks when a pass is rebuilt.
// Only the desktop backend includes this.
#include <GL/glew.h>

#include <string>
#include <utility>

#include "platform/core/Result.h"

namespace bf::gl {

// Owns one GL name; `Del` frees it. Movable, not copyable.
template <void (*Del)(GLuint)>
class Name {
 public:
  Name() = default;
  explicit Name(GLuint id) : id_(id) {}
  ~Name() { reset(); }
  Name(Name&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  Name& operator=(Name&& o) noexcept {
    if (this != &o) {
      reset();
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  Name(const Name&) = delete;
  Name& operator=(const Name&) = delete;
  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void reset() {
    if (id_) Del(id_);
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
};

void deleteBuffer(GLuint id);
void deleteVertexArray(GLuint id);
void deleteTexture(GLuint id);
void deleteFramebuffer(GLuint id);
void deleteRenderbuffer(GLuint id);
void deleteProgram(GLuint id);

using Buffer = Name<deleteBuffer>;
using VertexArray = Name<deleteVertexArray>;
using Texture = Name<deleteTexture>;
using Framebuffer = Name<deleteFramebuffer>;
using Renderbuffer = Name<deleteRenderbuffer>;
using Program = Name<deleteProgram>;

Buffer makeBuffer();
VertexArray makeVertexArray();
Texture makeTexture();

// Compiles and links a program from GLSL 330 core sources, with `defines` ("#define X 1\n" lines) before
// both; the error names `name` and quotes the driver's log.
Result<Program> buildProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
                             const std::string& defines = "");

// Sets up GLEW on the current context (glewExperimental, and GLEW's harmless complaint about a missing GLX
// display under EGL is ignored).
Status initGlew();

}  // namespace bf::gl
