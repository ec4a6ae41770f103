#pragma once
// Draws the world as the main camera sees it into the bound scene target (colour and glow): the background,
// every mesh renderer lit by up to kMaxLights point lights, a halo around each glowing one, the trails, and
// gizmo lines when given.
// Opaque meshes first, then those whose colour is see-through (far to near), then halos and trails, added on top.
#include <memory>
#include <vector>

#include "platform/core/Gizmos.h"
#include "platform/desktop/Gl.h"
#include "platform/desktop/GpuMesh.h"
#include "platform/desktop/TrailStrip.h"

namespace bf {

class RenderSystem;
class Camera;

class WorldRenderer {
public:
  static constexpr int kMaxLights = 8;

  static Result<std::unique_ptr<WorldRenderer>> create();

  // `width` x `height` pixels of target. With no camera only the background is drawn, in the default colour.
  void draw(const RenderSystem& render, const Camera* camera, int width, int height, const Gizmos* gizmos);

  // Meshes drawn by the last draw() (after culling), for the benchmarks' sanity checks.
  int drawnMeshes() const { return drawn_; }

private:
  WorldRenderer() = default;
  void drawBackground(const Camera* camera, int width, int height, Vec3 cameraPos);
  void drawHalos(const glm::mat4& viewProj, const glm::mat4& view);
  void drawTrails(const RenderSystem& render, const glm::mat4& viewProj, Vec3 cameraPos);
  void drawLines(const Gizmos& gizmos, const glm::mat4& viewProj);

  struct MeshProgram {
    gl::Program program;
    GLint model, normalMatrix, viewProj, color, emission, shading, boxEdges, scale, cameraPos, ambient, lightCount,
        lightPos, lightColor;
  } mesh_;
  struct {
    gl::Program program;
    GLint color, scroll, cell, size;
  } background_;
  struct {
    gl::Program program;
    GLint viewProj;
  } trail_, line_, halo_;
  struct HaloVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
  };
  struct Halo {
    Vec3 centre;
    float radius;
    Color color;
  };
  std::vector<Halo> halos_;
  std::vector<HaloVertex> haloVertices_;
  gl::VertexArray haloVao_;
  gl::Buffer haloBuffer_;
  GpuMesh meshes_[4];  // by MeshKind
  gl::VertexArray emptyVao_;
  gl::VertexArray stripVao_;
  gl::Buffer stripBuffer_;
  std::vector<TrailVertex> strip_;
  int drawn_ = 0;
};

}  // namespace bf
