// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What lies behind the world: the camera's dark colour with a faint grid that drifts with the camera, its
// lines brightest in the middle of the view and every fourth one stronger. The colour is the frame's clear
// and the lines are thin opaque quads with a colour per vertex: the software renderer pays for every pixel a
// pass touches, and a full-screen gradient cost it as much as all the widgets.
#include <vector>

#include "platform/core/Math.h"
#include "platform/desktop/Gl.h"

namespace bf {

class Camera;

// The camera's colour and the grid's cell and drift, pixels.
struct BackgroundLook {
  Color color{0.02f, 0.02f, 0.05f, 1};
  float cell = 27;
  Vec2 scroll{0};

  // How it looks for this camera, at `cameraPos` in the world, in a view `width` pixels wide (the default
  // colour without one).
  static BackgroundLook of(const Camera* camera, Vec3 cameraPos, int width);
};

struct BackdropVertex {
  Vec2 pos;  // pixels from the view's bottom left corner
  Color color;
};

// The colour the view is cleared to.
Color backdropColour(const BackgroundLook& look);
// The grid lines of a view `width` x `height` pixels: triangles coloured as they look over the clear colour,
// so that they are drawn without blending (the software renderer's cheapest pixels).
void buildGridLines(const BackgroundLook& look, int width, int height, std::vector<BackdropVertex>& lines);

class Backdrop {
 public:
  static Result<Backdrop> create();
  // Draws the grid into the bound target's viewport (`width` x `height` pixels), already cleared to
  // backdropColour().
  void drawGrid(const BackgroundLook& look, int width, int height);

 private:
  Backdrop() = default;
  gl::Program program_;
  GLint view_ = -1;
  gl::VertexArray vao_;
  gl::Buffer buffer_;
  std::vector<BackdropVertex> lines_;  // kept from frame to frame
};

}  // namespace bf
