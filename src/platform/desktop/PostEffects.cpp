/*
 * Holds the offscreen targets of a frame and the full-screen passes that turn them into the final
 * picture. The scene is drawn between bindScene and composite into a colour and a glow texture;
 * composite shrinks the glow to a quarter of the size and combines both into a target. The glitch
 * pass reads a separate full-size texture, which must hold the picture beforehand. create comes
 * first, then resize, before any pass can run, and all of it needs a current GL context.
 */
#include "platform/desktop/PostEffects.h"

#include <algorithm>

#include "platform/desktop/Shaders.h"

namespace bf {

namespace {

// Gives the texture storage with undefined contents, replacing what it had. The filter must be set
// because the default one expects mipmaps, without which the texture would be incomplete. The
// texture stays bound on the active unit.
void allocate(GLuint texture, int w, int h, GLenum internal, GLenum format, GLenum type) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), w, h, 0, format, type, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// How bright the spread glow is added, and how far up and down it spreads (quarter-size texels: the offset of
// the composite's two taps, which spread as much as weights 1/4, 1/2, 1/4 at 2.5 texels apart).
constexpr float kBloomGain = 2.6f;
// The value makes the variances agree: two taps at 1.77 give 1.77 squared, about 3.13, and the
// three weights give 2 * 1/4 * 2.5 squared = 3.125.
constexpr float kBloomSpread = 1.77f;

gl::Framebuffer makeFramebuffer() {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  return gl::Framebuffer(id);
}

// The unit stays active afterwards, so later texture calls act on it.
void bindTexture(int unit, GLuint texture) {
  glActiveTexture(GLenum(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, texture);
}

}  // namespace

Result<std::unique_ptr<PostEffects>> PostEffects::create() {
  std::unique_ptr<PostEffects> p(new PostEffects());
  auto shrink = gl::buildProgram("shrink", shaders::kFullscreenVertex, shaders::kShrinkFragment);
  if (!shrink) return Error{shrink.error()};
  auto composite = gl::buildProgram("composite", shaders::kFullscreenVertex, shaders::kCompositeFragment);
  if (!composite) return Error{composite.error()};
  p->shrink_ = std::move(*shrink);
  p->composite_ = std::move(*composite);
  p->shrinkTexel_ = glGetUniformLocation(p->shrink_.id(), "uTexel");
  GLuint c = p->composite_.id();
  p->c_ = {glGetUniformLocation(c, "uBloomGain"), glGetUniformLocation(c, "uBloomStep"),
           glGetUniformLocation(c, "uOrigin"),    glGetUniformLocation(c, "uBackground"),
           glGetUniformLocation(c, "uScroll"),    glGetUniformLocation(c, "uCell")};
  // glUniform calls write to the program in use. Sampler units are kept by the program, so setting
  // them once here is enough: the scene on unit 0, the bloom on unit 1.
  glUseProgram(c);
  glUniform1i(glGetUniformLocation(c, "uScene"), 0);
  glUniform1i(glGetUniformLocation(c, "uBloom"), 1);
  // Has no attributes, but the core profile refuses to draw without a bound vertex array.
  p->vao_ = gl::makeVertexArray();
  return p;
}

// Reuses the existing GL objects and only renews the storage, so it serves both first use and
// resizing. It leaves the target's framebuffer bound.
bool PostEffects::makeTarget(Target& t, int w, int h) {
  t.w = std::max(w, 1);
  t.h = std::max(h, 1);
  if (!t.fbo) t.fbo = makeFramebuffer();
  if (!t.texture) t.texture = gl::makeTexture();
  allocate(t.texture.id(), t.w, t.h, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture.id(), 0);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool PostEffects::resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // An unchanged size costs nothing, so calling this every frame is cheap.
  if (width == width_ && height == height_) return true;
  width_ = width;
  height_ = height;

  if (!sceneFbo_) sceneFbo_ = makeFramebuffer();
  if (!sceneColour_) sceneColour_ = gl::makeTexture();
  if (!sceneGlow_) sceneGlow_ = gl::makeTexture();
  if (!sceneDepth_) {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    sceneDepth_ = gl::Renderbuffer(id);
  }
  allocate(sceneColour_.id(), width, height, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  allocate(sceneGlow_.id(), width, height, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_.id());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColour_.id(), 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, sceneGlow_.id(), 0);
  // Colour, glow and depth share one size and one framebuffer, so a single scene pass can fill all
  // three.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_.id());
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  // Rounded up, so a width of 1081 gives 271 and tiny windows still get a texel. makeTarget stands
  // before `&& ok` so that it runs even if the scene framebuffer was incomplete.
  ok = makeTarget(bloom_, (width + 3) / 4, (height + 3) / 4) && ok;

  if (!glitchFbo_) glitchFbo_ = makeFramebuffer();
  if (!glitchColour_) glitchColour_ = gl::makeTexture();
  allocate(glitchColour_.id(), width, height, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  glBindFramebuffer(GL_FRAMEBUFFER, glitchFbo_.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glitchColour_.id(), 0);
  ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

// Starts a frame. The draw buffer list is stored in the framebuffer, so both attachments are named
// again here in case sceneColourOnly cut the list to one; otherwise the glow would not be cleared
// either.
void PostEffects::bindScene() {
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_.id());
  const GLenum both[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
  glDrawBuffers(2, both);
  glViewport(0, 0, width_, height_);
  // glClear respects the depth mask: with writes left off, the old depth values would survive.
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 0);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Changes the framebuffer bound at the time, so it belongs after bindScene and before composite.
// What is drawn from then on leaves the glow texture as it is.
void PostEffects::sceneColourOnly() {
  const GLenum colour[] = {GL_COLOR_ATTACHMENT0};
  glDrawBuffers(1, colour);
}

void PostEffects::composite(GLuint target, int x, int y, int w, int h, float bloom,
                            const BackgroundLook& background) {
  // These states are not restored, so whoever draws in 3D next has to enable what it needs.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_.id());

  glUseProgram(shrink_.id());
  glBindFramebuffer(GL_FRAMEBUFFER, bloom_.fbo.id());
  glViewport(0, 0, bloom_.w, bloom_.h);
  bindTexture(0, sceneGlow_.id());
  // The size of one texel of the full-size glow texture being read, not of the smaller target.
  glUniform2f(shrinkTexel_, 1.0f / float(width_), 1.0f / float(height_));
  // Three vertices without attributes: one triangle, placed by the vertex shader.
  glDrawArrays(GL_TRIANGLES, 0, 3);

  // `target` is bound only now, since the shrink pass needed its own framebuffer. The viewport
  // limits the picture to the given rectangle.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(x, y, w, h);
  glUseProgram(composite_.id());
  glUniform1f(c_.bloom, bloom * kBloomGain);
  glUniform2f(c_.origin, float(x), float(y));
  glUniform3f(c_.background, background.color.r, background.color.g, background.color.b);
  glUniform2f(c_.scroll, background.scroll.x, background.scroll.y);
  glUniform1f(c_.cell, background.cell);
  bindTexture(0, sceneColour_.id());
  // The step is vertical only, and dividing by the bloom height turns texels into texture
  // coordinates.
  glUniform2f(c_.bloomStep, 0.0f, kBloomSpread / float(bloom_.h));
  bindTexture(1, bloom_.texture.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Unbinds the textures so that they are not still bound for sampling when the next frame renders
  // into them, and ends with unit 0 active.
  bindTexture(1, 0);
  bindTexture(0, 0);
}

// Builds the glitch program on first use rather than in create. A failure is remembered and
// returned again, so a broken shader is not recompiled on every call.
Status PostEffects::glitchReady() {
  if (glitch_) return {};
  if (!glitchError_.empty()) return Status::fail(glitchError_);
  auto glitch = gl::buildProgram("glitch", shaders::kFullscreenVertex, shaders::kGlitchFragment);
  if (!glitch) {
    glitchError_ = glitch.error();
    return Status::fail(glitchError_);
  }
  glitch_ = std::move(*glitch);
  GLuint g = glitch_.id();
  g_ = {glGetUniformLocation(g, "uSize"),       glGetUniformLocation(g, "uSlice"),
        glGetUniformLocation(g, "uSplit"),      glGetUniformLocation(g, "uBlockChance"),
        glGetUniformLocation(g, "uBlockShift"), glGetUniformLocation(g, "uScanlines"),
        glGetUniformLocation(g, "uFlicker"),    glGetUniformLocation(g, "uInvert")};
  return {};
}

// Requires a successful glitchReady, which sets the program and its uniform locations. `target`
// must not be the glitch framebuffer itself, as its texture is being read here.
void PostEffects::glitch(GLuint target, int x, int y, int w, int h, const GlitchLook& look) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(x, y, w, h);
  glUseProgram(glitch_.id());
  // The size of the source texture, which may differ from the `w` x `h` rectangle drawn to.
  glUniform2f(g_.size, float(width_), float(height_));
  glUniform1f(g_.slice, look.slice);
  glUniform1f(g_.split, look.split);
  glUniform1f(g_.blockChance, look.blockChance);
  glUniform1f(g_.blockShift, look.blockShift);
  glUniform1f(g_.scanlines, look.scanlines);
  glUniform1f(g_.flicker, look.flicker);
  glUniform1f(g_.invert, look.invert);
  glBindVertexArray(vao_.id());
  bindTexture(0, glitchColour_.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  bindTexture(0, 0);
}

}  // namespace bf
