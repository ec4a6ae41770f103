#pragma once
// OpenGL 3.3 core, the functions the game draws with loaded from the window's context, and small owners for
// GL objects so that nothing leaks when a pass is rebuilt. Only the desktop backend includes this.
#include <GL/glcorearb.h>

#include <string>
#include <utility>

#include "platform/core/Result.h"

// Every GL function the game calls, with its pointer type. Add a function here before calling it.
#define BF_GL_FUNCTIONS(X) \
  X(glActiveTexture, PFNGLACTIVETEXTUREPROC) \
  X(glAttachShader, PFNGLATTACHSHADERPROC) \
  X(glBindBuffer, PFNGLBINDBUFFERPROC) \
  X(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC) \
  X(glBindTexture, PFNGLBINDTEXTUREPROC) \
  X(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC) \
  X(glBlendFunc, PFNGLBLENDFUNCPROC) \
  X(glBlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC) \
  X(glBufferData, PFNGLBUFFERDATAPROC) \
  X(glClear, PFNGLCLEARPROC) \
  X(glClearColor, PFNGLCLEARCOLORPROC) \
  X(glClearDepth, PFNGLCLEARDEPTHPROC) \
  X(glCompileShader, PFNGLCOMPILESHADERPROC) \
  X(glCopyTexSubImage2D, PFNGLCOPYTEXSUBIMAGE2DPROC) \
  X(glCreateProgram, PFNGLCREATEPROGRAMPROC) \
  X(glCreateShader, PFNGLCREATESHADERPROC) \
  X(glCullFace, PFNGLCULLFACEPROC) \
  X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC) \
  X(glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC) \
  X(glDeleteProgram, PFNGLDELETEPROGRAMPROC) \
  X(glDeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC) \
  X(glDeleteShader, PFNGLDELETESHADERPROC) \
  X(glDeleteTextures, PFNGLDELETETEXTURESPROC) \
  X(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC) \
  X(glDepthFunc, PFNGLDEPTHFUNCPROC) \
  X(glDepthMask, PFNGLDEPTHMASKPROC) \
  X(glDisable, PFNGLDISABLEPROC) \
  X(glDrawArrays, PFNGLDRAWARRAYSPROC) \
  X(glDrawElements, PFNGLDRAWELEMENTSPROC) \
  X(glDrawElementsInstanced, PFNGLDRAWELEMENTSINSTANCEDPROC) \
  X(glEnable, PFNGLENABLEPROC) \
  X(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC) \
  X(glFinish, PFNGLFINISHPROC) \
  X(glGenBuffers, PFNGLGENBUFFERSPROC) \
  X(glGenTextures, PFNGLGENTEXTURESPROC) \
  X(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC) \
  X(glGetError, PFNGLGETERRORPROC) \
  X(glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC) \
  X(glGetProgramiv, PFNGLGETPROGRAMIVPROC) \
  X(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC) \
  X(glGetShaderiv, PFNGLGETSHADERIVPROC) \
  X(glGetString, PFNGLGETSTRINGPROC) \
  X(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC) \
  X(glLinkProgram, PFNGLLINKPROGRAMPROC) \
  X(glPixelStorei, PFNGLPIXELSTOREIPROC) \
  X(glReadBuffer, PFNGLREADBUFFERPROC) \
  X(glReadPixels, PFNGLREADPIXELSPROC) \
  X(glScissor, PFNGLSCISSORPROC) \
  X(glShaderSource, PFNGLSHADERSOURCEPROC) \
  X(glTexImage2D, PFNGLTEXIMAGE2DPROC) \
  X(glTexParameteri, PFNGLTEXPARAMETERIPROC) \
  X(glTexSubImage2D, PFNGLTEXSUBIMAGE2DPROC) \
  X(glUniform1f, PFNGLUNIFORM1FPROC) \
  X(glUniform1i, PFNGLUNIFORM1IPROC) \
  X(glUniform2f, PFNGLUNIFORM2FPROC) \
  X(glUniform3f, PFNGLUNIFORM3FPROC) \
  X(glUniform3fv, PFNGLUNIFORM3FVPROC) \
  X(glUniform4fv, PFNGLUNIFORM4FVPROC) \
  X(glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC) \
  X(glUseProgram, PFNGLUSEPROGRAMPROC) \
  X(glVertexAttribDivisor, PFNGLVERTEXATTRIBDIVISORPROC) \
  X(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC) \
  X(glViewport, PFNGLVIEWPORTPROC)

namespace bf {

// The functions, in the game's namespace so that they never meet the C library's own symbols of the same
// names; null until gl::loadFunctions() has run on a context.
#define BF_GL_DECLARE(name, type) inline type name = nullptr;
BF_GL_FUNCTIONS(BF_GL_DECLARE)
#undef BF_GL_DECLARE

}  // namespace bf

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

// Loads every function of BF_GL_FUNCTIONS from the current context (SDL's, made current); fails naming the
// first the driver does not offer. Only these are loaded, not every extension the driver knows, which keeps
// start-up short.
Status loadFunctions();

}  // namespace bf::gl
