// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// OpenGL 3.3 core through GLEW, or OpenGL ES 3.0 (WebGL 2) where BITFALL_GLES is set, and small owners for GL
// objects so that nothing leaks when a pass is rebuilt. Only the desktop and web backends include this.
#if BITFALL_GLES
#include <GLES3/gl3.h>
#else
#include <GL/glew.h>
#endif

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

// Compiles and links a program from sources written for both GLSL 330 core and GLSL ES 3.00: the version line
// and the precision are the target's, then `defines` ("#define X 1\n" lines) before both; the error names
// `name` and quotes the driver's log.
Result<Program> buildProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
                             const std::string& defines = "");

// Makes the GL functions callable on the current context: GLEW on the desktop (glewExperimental, and GLEW's
// harmless complaint about a missing GLX display under EGL is ignored); nothing to do on OpenGL ES.
Status loadFunctions();

// Clears the depth buffer to `depth` (OpenGL ES names the call differently).
void clearDepth(float depth);

}  // namespace bf::gl
