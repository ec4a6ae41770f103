// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the world as the main camera sees it into the bound target's viewport, over the background already
// there: every mesh renderer lit by up to kMaxLights point lights, the glow around each one that shines, the
// trails, the sparks, and gizmo lines when given. Opaque meshes first, then those whose colour is see-through
// (far to near), then glows, trails and sparks, added on top.
#include <memory>
#include <vector>

#include "platform/core/Gizmos.h"
#include "platform/desktop/Gl.h"
#include "platform/desktop/GpuMesh.h"
#include "platform/desktop/TrailStrip.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace bf {

class Log;
struct DesktopHost;
class RenderSystem;
class Camera;
class PointLight;

class WorldRenderer {
 public:
  static constexpr int kMaxLights = 8;

  // A shader that the driver refuses is logged once, and what it would draw is left out.
  static Result<std::unique_ptr<WorldRenderer>> create(const DesktopHost& host, Log& log);

  // `width` x `height` pixels of target; nothing is drawn without a camera. `shake` moves the view across
  // and up the screen, world units (ScreenEffects::shakeOffset).
  void draw(const RenderSystem& render, const Camera* camera, int width, int height, const Gizmos* gizmos,
            Vec2 shake = Vec2(0));
  // The view and projection of the last draw(), for what is drawn over the world at its places.
  const glm::mat4& viewProjection() const { return viewProj_; }

  // Meshes drawn by the last draw() (after culling), for the benchmarks' sanity checks.
  int drawnMeshes() const { return drawn_; }

 private:
  WorldRenderer(const DesktopHost& host, Log& log) : host_(host), log_(log) {}
  struct MeshProgram;
  // The program for one shading, one kind of edges and (lit only) a number of lights, built the first time it
  // is needed.
  MeshProgram* meshProgram(Shading shading, MeshKind kind, int lights);
  struct Draw;
  // Adds the glow around `d` to this frame's glows; `right` and `up` are the camera's axes.
  void addGlow(const Draw& d, Vec3 right, Vec3 up);
  void drawGlows(const glm::mat4& viewProj);
  // Adds every trail's strip to this frame's glows (they are drawn alike, in one call).
  void addTrails(const RenderSystem& render, Vec3 cameraPos);
  // Adds every live spark as a small glow of its colour.
  void addSparks(const RenderSystem& render, Vec3 right, Vec3 up);
  void drawLines(const Gizmos& gizmos, const glm::mat4& viewProj);

  struct MeshProgram {
    gl::Program program;
    GLint viewProj, cameraPos, ambient, lightPos, lightColor;
    bool failed = false;
  };
  MeshProgram meshPrograms_[3][3][kMaxLights + 1];  // by shading, edges (none, box, quad), lights
  // A program built when first needed (a screen of widgets alone builds none); one the driver refuses is
  // logged once with `leftOut`, what goes without it.
  struct LazyProgram {
    gl::Program program;
    GLint viewProj = -1;
    bool failed = false;
    // Whether the program can be used, building it now if it is not yet.
    bool ready(const DesktopHost& host, Log& log, const char* name, const char* vertex, const char* fragment,
               const char* leftOut);
  };
  LazyProgram glow_, line_;  // the lines only while the collider overlay is on
  struct GlowVertex {
    Vec3 position;
    Vec2 plane;  // where it lies in the shape's plane, and the shape's half size there, in glow reaches
    Vec2 half;
    Color color;
  };
  std::vector<GlowVertex> glowVertices_;
  gl::VertexArray glowVao_;
  gl::Buffer glowBuffer_;
  GpuMesh meshes_[4];  // by MeshKind
  gl::Buffer instanceBuffer_;
  std::vector<MeshInstance> instances_;
  // One mesh to draw this frame. The lists (and the glows' vertices) are kept from frame to frame, so that a
  // frame allocates nothing once the scene's size is known.
  struct Draw {
    MeshInstance instance;
    MeshProgram* program;
    MeshKind kind;
    float depth;
    float glow;  // share of the emission shining around it, 0 for none
  };
  std::vector<Draw> opaque_, later_;
  std::vector<const PointLight*> nearLights_;  // kept between frames
  gl::VertexArray lineVao_;                    // the gizmo lines
  gl::Buffer lineBuffer_;
  std::vector<TrailVertex> strip_;  // scratch: a trail's strip, or the gizmo lines' ends
  int drawn_ = 0;
  glm::mat4 viewProj_{1};
  const DesktopHost& host_;
  Log& log_;
};

}  // namespace bf
