#pragma once
// The passes after the world: the scene target the world is drawn into (colour, glow and depth, the size of
// the view), the bloom that spreads the glow at a quarter of that size, the composite of background, scene
// and bloom onto the screen, and the glitch pass. While a glitch runs, the composite and the overlay widgets
// go to a target of their own and the glitch pass draws that onto the screen.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/desktop/Gl.h"
#include "platform/desktop/GlitchLook.h"

namespace bf {

// The background drawn under the world: the camera's colour and the grid's cell and drift, pixels.
struct BackgroundLook {
  Color color{0.02f, 0.02f, 0.05f, 1};
  float cell = 27;
  Vec2 scroll{0};
};

class PostEffects {
 public:
  static Result<std::unique_ptr<PostEffects>> create();

  // Makes the targets `width` x `height` pixels (nothing to do when they are already). False when the driver
  // cannot make them.
  bool resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // Binds the scene target and clears it (colour and glow to nothing, depth to far); both are written.
  void bindScene();
  // Writes only the colour of the scene target (widgets drawn by a camera: they do not glow).
  void sceneColourOnly();
  // Spreads the glow, then draws the background, the scene over it and the bloom to the framebuffer `target`
  // in the viewport given (pixels, origin bottom left).
  void composite(GLuint target, int x, int y, int w, int h, float bloom, const BackgroundLook& background);
  // Builds the glitch pass's program the first time a glitch shows (most frames have none, and start-up is
  // shorter without it); fails, and goes on failing, when the driver cannot build it.
  Status glitchReady();
  // The target the composite goes to while glitching, and the pass that puts it on screen (once ready).
  GLuint glitchTarget() const { return glitchFbo_.id(); }
  void glitch(GLuint target, int x, int y, int w, int h, const GlitchLook& look);

 private:
  PostEffects() = default;
  struct Target {
    gl::Framebuffer fbo;
    gl::Texture texture;
    int w = 0, h = 0;
  };
  bool makeTarget(Target& t, int w, int h);

  gl::Program shrink_, composite_, glitch_;
  GLint shrinkTexel_ = -1;
  struct {
    GLint bloom, bloomStep, origin, background, scroll, cell;
  } c_{};
  struct {
    GLint size, slice, split, blockChance, blockShift, scanlines, flicker, invert;
  } g_{};
  std::string glitchError_;
  gl::VertexArray vao_;
  int width_ = 0, height_ = 0;
  gl::Framebuffer sceneFbo_;
  gl::Texture sceneColour_, sceneGlow_;
  gl::Renderbuffer sceneDepth_;
  Target bloom_;  // the glow at a quarter of the size, spread sideways
  gl::Framebuffer glitchFbo_;
  gl::Texture glitchColour_;
};

}  // namespace bf
