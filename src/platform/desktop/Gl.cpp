// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/Gl.h"

#include <vector>

#include "platform/desktop/Shaders.h"

namespace bf::gl {

void deleteBuffer(GLuint id) {
  glDeleteBuffers(1, &id);
}
void deleteVertexArray(GLuint id) {
  glDeleteVertexArrays(1, &id);
}
void deleteTexture(GLuint id) {
  glDeleteTextures(1, &id);
}
void deleteFramebuffer(GLuint id) {
  glDeleteFramebuffers(1, &id);
}
void deleteRenderbuffer(GLuint id) {
  glDeleteRenderbuffers(1, &id);
}
void deleteProgram(GLuint id) {
  glDeleteProgram(id);
}

Buffer makeBuffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return Buffer(id);
}

VertexArray makeVertexArray() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return VertexArray(id);
}

Texture makeTexture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return Texture(id);
}

namespace {

std::string shaderLog(GLuint shader) {
  GLint n = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &n);
  // The reported length counts the terminating zero and is 0 when there is no log, so at least one
  // zeroed char is kept to give a valid empty string.
  std::vector<char> text(size_t(n > 1 ? n : 1), '\0');
  glGetShaderInfoLog(shader, GLsizei(text.size()), nullptr, text.data());
  return text.data();
}

Result<GLuint> compile(const std::string& name, GLenum kind, const char* source, const std::string& defines) {
  GLuint s = glCreateShader(kind);
#if BITFALL_GLES
  const char* preamble = shaders::kEsPreamble;
#else
  const char* preamble = shaders::kDesktopPreamble;
#endif
  const char* parts[] = {preamble, defines.c_str(), source};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::string log = shaderLog(s);
    glDeleteShader(s);
    return Error{"shader \"" + name + "\" (" + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                 ") does not compile: " + log};
  }
  return s;
}

}  // namespace

Result<Program> buildProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
                             const std::string& defines) {
  auto vs = compile(name, GL_VERTEX_SHADER, vertexSource, defines);
  if (!vs) return Error{vs.error()};
  auto fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource, defines);
  if (!fs) {
    // A bare shader name has no owner, so this early return has to free the vertex shader itself.
    glDeleteShader(*vs);
    return Error{fs.error()};
  }
  Program p(glCreateProgram());
  glAttachShader(p.id(), *vs);
  glAttachShader(p.id(), *fs);
  glLinkProgram(p.id());
  // Attached shaders are only marked for deletion here and go away with the program, so they are
  // freed whether or not the link succeeds.
  glDeleteShader(*vs);
  glDeleteShader(*fs);
  GLint ok = 0;
  glGetProgramiv(p.id(), GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetProgramiv(p.id(), GL_INFO_LOG_LENGTH, &n);
    std::vector<char> text(size_t(n > 1 ? n : 1), '\0');
    glGetProgramInfoLog(p.id(), GLsizei(text.size()), nullptr, text.data());
    return Error{"shader \"" + name + "\" does not link: " + std::string(text.data())};
  }
  return p;
}

void clearDepth(float depth) {
#if BITFALL_GLES
  glClearDepthf(depth);
#else
  glClearDepth(depth);
#endif
}

Status loadFunctions() {
#if BITFALL_GLES
  return {};
#else
  glewExperimental = GL_TRUE;
  GLenum r = glewInit();
  if (r != GLEW_OK && r != GLEW_ERROR_NO_GLX_DISPLAY)
    return Status::fail(std::string("cannot load the OpenGL functions: ") +
                        reinterpret_cast<const char*>(glewGetErrorString(r)));
  // glewInit can leave an error behind on a core context; it says nothing about us.
  while (glGetError() != GL_NO_ERROR) {
  }
  if (!GLEW_VERSION_3_3) return Status::fail("the OpenGL driver does not offer version 3.3");
  return {};
#endif
}

}  // namespace bf::gl
