#pragma once
// A mesh on the GPU: vertex array, vertices (position, normal) and indices, drawn as triangles.
#include "platform/desktop/Gl.h"
#include "platform/desktop/MeshBuilder.h"

namespace bf {

class GpuMesh {
public:
  GpuMesh() = default;
  explicit GpuMesh(const MeshData& data);
  void draw() const;
  // Radius of a sphere about the origin that holds every vertex (for culling).
  float boundingRadius() const { return radius_; }

private:
  gl::VertexArray vao_;
  gl::Buffer vertices_, indices_;
  GLsizei count_ = 0;
  float radius_ = 0;
};

}  // namespace bf
