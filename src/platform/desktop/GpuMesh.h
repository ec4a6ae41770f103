// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A mesh on the GPU: vertex array, vertices (position, normal) and indices, drawn as triangles, many
// instances at a time from a buffer of MeshInstance.
#include "platform/core/Math.h"
#include "platform/desktop/Gl.h"
#include "platform/desktop/MeshBuilder.h"

namespace bf {

// What one drawn copy of a mesh brings to the mesh shader.
struct MeshInstance {
  glm::mat4 model;
  glm::mat3 normalMatrix;
  Color color;
  Vec3 emission;
  Vec3 scale;
};

class GpuMesh {
 public:
  GpuMesh() = default;
  // `instances` is the buffer the instances are read from.
  GpuMesh(const MeshData& data, GLuint instances);
  // Draws instances [first, first + count) of the instance buffer.
  void draw(GLsizei first, GLsizei count) const;
  // Radius of a sphere about the origin that holds every vertex (for culling).
  float boundingRadius() const { return radius_; }

 private:
  void pointInstancesAt(GLsizei first) const;
  gl::VertexArray vao_;
  gl::Buffer vertices_, indices_;
  GLuint instances_ = 0;
  GLsizei count_ = 0;
  float radius_ = 0;
};

}  // namespace bf
