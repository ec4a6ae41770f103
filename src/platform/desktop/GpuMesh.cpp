// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/GpuMesh.h"

#include <algorithm>
#include <cstddef>

namespace bf {

namespace {

// Attribute locations. A matrix takes one location per column, so the model matrix fills 2 to 5
// and the normal matrix 6 to 8; 2 to 11 is then one unbroken run, which the constructor's loop
// relies on.
constexpr GLuint kModel = 2, kNormalMatrix = 6, kColor = 9, kEmission = 10, kScale = 11;

}  // namespace

GpuMesh::GpuMesh(const MeshData& data, GLuint instances)
    : vao_(gl::makeVertexArray()),
      vertices_(gl::makeBuffer()),
      indices_(gl::makeBuffer()),
      instances_(instances),
      count_(GLsizei(data.indices.size())) {
  for (const auto& v : data.vertices) radius_ = std::max(radius_, glm::length(v.position));
  // The vertex array must be bound before the attributes are described (core profile).
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  // The bound vertex array remembers this binding, so draw does not bind the indices again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  for (GLuint a = kModel; a <= kScale; ++a) {
    glEnableVertexAttribArray(a);
    // Divisor 1 steps these attributes once per instance rather than once per vertex.
    glVertexAttribDivisor(a, 1);
  }
  pointInstancesAt(0);
  glBindVertexArray(0);
}

void GpuMesh::pointInstancesAt(GLsizei first) const {
  // Without a base instance in GL 3.3, the instance attributes are pointed at the first instance to draw.
  auto at = [first](size_t offset) {
    return reinterpret_cast<const void*>(size_t(first) * sizeof(MeshInstance) + offset);
  };
  constexpr GLsizei stride = sizeof(MeshInstance);
  // Each glVertexAttribPointer call below captures the buffer bound here.
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(kNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, normalMatrix) + c * sizeof(glm::vec3)));
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
  glVertexAttribPointer(kEmission, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, emission)));
  glVertexAttribPointer(kScale, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, scale)));
}

void GpuMesh::draw(GLsizei first, GLsizei count) const {
  if (count <= 0) return;
  // Bound first, because pointInstancesAt changes whichever vertex array is current.
  glBindVertexArray(vao_.id());
  pointInstancesAt(first);
  glDrawElementsInstanced(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace bf
