// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What lies behind the world: the dark colour of the course section in view (the camera's without one), and
// over it three layers that drift with the camera at different rates, so that the shaft has depth: dim blocks
// far back, a faint grid (its lines brightest in the middle of the view, every fourth one stronger), and thin
// streaks nearer, all tinted by the section's accent and kept well below the walls' brightness. The colour is
// the frame's clear and the layers are opaque quads with a colour per vertex: the software renderer pays for
// every pixel a pass touches, and a full-screen gradient cost it as much as all the widgets.
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/desktop/Gl.h"

namespace bf {

class Camera;

// A section's colours, as the view sees them.
struct SectionColours {
  Color color;
  Color accent;
};

// A section's backdrop as the view sees it: where it spans in y (world units) and its colours.
struct SectionSpan {
  float centre, height;
  SectionColours colours;
};

// The colours at height `y`: the section whose span holds it, blended with its neighbour near the seam
// between them; the nearest section when none holds it; none without sections.
std::optional<SectionColours> sectionColoursAt(const std::vector<SectionSpan>& sections, float y);

// The background's colour, the grid's cell and drift (pixels), and what the layers drift by.
struct BackgroundLook {
  Color color{0.02f, 0.02f, 0.05f, 1};
  float cell = 27;
  Vec2 scroll{0};
  std::optional<Color> accent;  // the section's, tinting the grid and drawing the other layers
  Vec2 camera{0};               // world x, y

  // How it looks for this camera, at `cameraPos` in the world, in a view `width` pixels wide (the default
  // colour without one), over `section` when there is one.
  static BackgroundLook of(const Camera* camera, Vec3 cameraPos, int width,
                           const std::optional<SectionColours>& section = std::nullopt);
};

struct BackdropVertex {
  Vec2 pos;  // pixels from the view's bottom left corner
  Color color;
};

// The colour the view is cleared to.
Color backdropColour(const BackgroundLook& look);
// Appends the far blocks (layer 0) or the near streaks (layer 1) of a view `width` x `height` pixels to
// `out`, as triangles; nothing without a section's accent. The same camera place always gives the same
// pattern.
void buildLayer(const BackgroundLook& look, int layer, int width, int height,
                std::vector<BackdropVertex>& out);
// The grid lines of a view `width` x `height` pixels: triangles coloured as they look over the clear colour,
// so that they are drawn without blending (the software renderer's cheapest pixels).
void buildGridLines(const BackgroundLook& look, int width, int height, std::vector<BackdropVertex>& lines);

class Backdrop {
 public:
  static Result<Backdrop> create();
  // Draws the layers into the bound target's viewport (`width` x `height` pixels), already cleared to
  // backdropColour().
  void draw(const BackgroundLook& look, int width, int height);

 private:
  Backdrop() = default;
  gl::Program program_;
  GLint view_ = -1;
  gl::VertexArray vao_;
  gl::Buffer buffer_;
  std::vector<BackdropVertex> lines_, grid_;  // kept from frame to frame
};

}  // namespace bf
