#include "platform/desktop/WorldRenderer.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_access.hpp>

#include "platform/core/Object.h"
#include "platform/desktop/Shaders.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PointLight.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TrailRenderer.h"

namespace bf {

namespace {

// The colour behind everything when no camera is drawing.
constexpr Color kNoCameraBackground{0.02f, 0.02f, 0.05f, 1};
// Grid cell of the background, in pixels of a 540-wide view, and how fast it scrolls against the camera.
constexpr float kGridCell = 27.0f;
constexpr float kGridParallax = 0.35f;
// A halo reaches this many times the mesh's own radius, at this share of its emission. Only roughly round
// shapes get one (a long panel's glow is the bloom's job).
constexpr float kHaloReach = 3.2f;
constexpr float kHaloStrength = 0.8f;
constexpr float kHaloMaxStretch = 2.5f;

void setupColouredVertices(GLuint vao, GLuint buffer) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TrailVertex),
                        reinterpret_cast<const void*>(offsetof(TrailVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(TrailVertex),
                        reinterpret_cast<const void*>(offsetof(TrailVertex, color)));
  glBindVertexArray(0);
}

// True when a sphere lies wholly outside one of the view's six planes.
bool outsideView(const glm::mat4& vp, Vec3 c, float r) {
  glm::vec4 rows[4] = {glm::row(vp, 0), glm::row(vp, 1), glm::row(vp, 2), glm::row(vp, 3)};
  glm::vec4 planes[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                         rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
  for (const auto& p : planes) {
    float len = glm::length(Vec3(p));
    if (len > 0 && (glm::dot(Vec3(p), c) + p.w) / len < -r) return true;
  }
  return false;
}

float maxScale(const glm::mat4& m) {
  return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

float minScale(const glm::mat4& m) {
  return std::min({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

}  // namespace

Result<std::unique_ptr<WorldRenderer>> WorldRenderer::create() {
  std::unique_ptr<WorldRenderer> w(new WorldRenderer());
  auto mesh = gl::buildProgram("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
  if (!mesh) return Error{mesh.error()};
  auto bg = gl::buildProgram("background", shaders::kFullscreenVertex, shaders::kBackgroundFragment);
  if (!bg) return Error{bg.error()};
  auto trail = gl::buildProgram("trail", shaders::kTrailVertex, shaders::kTrailFragment);
  if (!trail) return Error{trail.error()};
  auto line = gl::buildProgram("line", shaders::kLineVertex, shaders::kLineFragment);
  if (!line) return Error{line.error()};
  auto halo = gl::buildProgram("halo", shaders::kHaloVertex, shaders::kHaloFragment);
  if (!halo) return Error{halo.error()};

  auto& m = w->mesh_;
  m.program = std::move(*mesh);
  GLuint p = m.program.id();
  m.model = glGetUniformLocation(p, "uModel");
  m.normalMatrix = glGetUniformLocation(p, "uNormalMatrix");
  m.viewProj = glGetUniformLocation(p, "uViewProj");
  m.color = glGetUniformLocation(p, "uColor");
  m.emission = glGetUniformLocation(p, "uEmission");
  m.shading = glGetUniformLocation(p, "uShading");
  m.boxEdges = glGetUniformLocation(p, "uBoxEdges");
  m.scale = glGetUniformLocation(p, "uScale");
  m.cameraPos = glGetUniformLocation(p, "uCameraPos");
  m.ambient = glGetUniformLocation(p, "uAmbient");
  m.lightCount = glGetUniformLocation(p, "uLightCount");
  m.lightPos = glGetUniformLocation(p, "uLightPos");
  m.lightColor = glGetUniformLocation(p, "uLightColor");

  w->background_.program = std::move(*bg);
  p = w->background_.program.id();
  w->background_.color = glGetUniformLocation(p, "uColor");
  w->background_.scroll = glGetUniformLocation(p, "uScroll");
  w->background_.cell = glGetUniformLocation(p, "uCell");
  w->background_.size = glGetUniformLocation(p, "uSize");

  w->trail_.program = std::move(*trail);
  w->trail_.viewProj = glGetUniformLocation(w->trail_.program.id(), "uViewProj");
  w->line_.program = std::move(*line);
  w->line_.viewProj = glGetUniformLocation(w->line_.program.id(), "uViewProj");
  w->halo_.program = std::move(*halo);
  w->halo_.viewProj = glGetUniformLocation(w->halo_.program.id(), "uViewProj");
  w->haloVao_ = gl::makeVertexArray();
  w->haloBuffer_ = gl::makeBuffer();
  glBindVertexArray(w->haloVao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, w->haloBuffer_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(HaloVertex),
                        reinterpret_cast<const void*>(offsetof(HaloVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(HaloVertex), reinterpret_cast<const void*>(offsetof(HaloVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(HaloVertex),
                        reinterpret_cast<const void*>(offsetof(HaloVertex, color)));
  glBindVertexArray(0);

  w->meshes_[int(MeshKind::Sphere)] = GpuMesh(makeSphere(0.5f, 32, 16));
  w->meshes_[int(MeshKind::Capsule)] = GpuMesh(makeCapsule(0.5f, 2.0f, 32, 8));
  w->meshes_[int(MeshKind::Cube)] = GpuMesh(makeCube(Vec3(1)));
  w->meshes_[int(MeshKind::Quad)] = GpuMesh(makeQuad(Vec2(1)));
  w->emptyVao_ = gl::makeVertexArray();
  w->stripVao_ = gl::makeVertexArray();
  w->stripBuffer_ = gl::makeBuffer();
  setupColouredVertices(w->stripVao_.id(), w->stripBuffer_.id());
  return w;
}

void WorldRenderer::drawBackground(const Camera* camera, int width, int height, Vec3 cameraPos) {
  Color bg = camera ? camera->background : kNoCameraBackground;
  float cell = kGridCell * float(width) / 540.0f;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glUseProgram(background_.program.id());
  glUniform3f(background_.color, bg.r, bg.g, bg.b);
  // The grid drifts with the camera (one cell per world unit, slowed), so a fall is felt even on an empty screen.
  glUniform2f(background_.scroll, cameraPos.x * cell * kGridParallax, cameraPos.y * cell * kGridParallax);
  glUniform1f(background_.cell, std::max(cell, 4.0f));
  glUniform2f(background_.size, float(width), float(height));
  glBindVertexArray(emptyVao_.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void WorldRenderer::draw(const RenderSystem& render, const Camera* camera, int width, int height,
                         const Gizmos* gizmos) {
  drawn_ = 0;
  glViewport(0, 0, width, height);
  Vec3 cameraPos = camera ? camera->object().position() : Vec3(0);
  drawBackground(camera, width, height, cameraPos);
  if (!camera || width <= 0 || height <= 0) return;

  glm::mat4 viewProj = camera->projectionMatrix(float(width) / float(height)) * camera->viewMatrix();
  glm::mat4 view = camera->viewMatrix();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  auto& m = mesh_;
  glUseProgram(m.program.id());
  glUniformMatrix4fv(m.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  glUniform3f(m.cameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
  Color bg = camera->background;
  glUniform3f(m.ambient, 0.10f + bg.r, 0.10f + bg.g, 0.13f + bg.b);
  int lights = 0;
  float lightPos[kMaxLights * 4], lightColor[kMaxLights * 3];
  for (const PointLight* l : render.lights()) {
    if (lights == kMaxLights) break;
    Vec3 p = l->position();
    float* lp = lightPos + lights * 4;
    lp[0] = p.x, lp[1] = p.y, lp[2] = p.z, lp[3] = l->range;
    float* lc = lightColor + lights * 3;
    lc[0] = l->color.r * l->intensity, lc[1] = l->color.g * l->intensity, lc[2] = l->color.b * l->intensity;
    ++lights;
  }
  glUniform1i(m.lightCount, lights);
  if (lights > 0) {
    glUniform4fv(m.lightPos, lights, lightPos);
    glUniform3fv(m.lightColor, lights, lightColor);
  }

  struct SeeThrough {
    const MeshRenderer* renderer;
    glm::mat4 model;
    float depth;
  };
  std::vector<SeeThrough> later;
  halos_.clear();
  auto drawOne = [&](const MeshRenderer& r, const glm::mat4& model) {
    glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(m.model, 1, GL_FALSE, &model[0][0]);
    glUniformMatrix3fv(m.normalMatrix, 1, GL_FALSE, &normal[0][0]);
    Color c = r.color(), e = r.emission();
    glUniform4f(m.color, c.r, c.g, c.b, c.a);
    glUniform3f(m.emission, e.r, e.g, e.b);
    glUniform1i(m.shading, int(r.shading()));
    MeshKind kind = r.meshKind();
    glUniform1i(m.boxEdges, kind == MeshKind::Cube ? 1 : kind == MeshKind::Quad ? 2 : 0);
    glUniform3f(m.scale, glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2])));
    meshes_[int(kind)].draw();
    ++drawn_;
    if (r.shading() == Shading::Glow && (e.r > 0 || e.g > 0 || e.b > 0) && kind != MeshKind::Quad &&
        maxScale(model) <= kHaloMaxStretch * minScale(model))
      halos_.push_back({Vec3(model[3]), meshes_[int(kind)].boundingRadius() * maxScale(model) * kHaloReach,
                        Color{e.r * kHaloStrength * c.a, e.g * kHaloStrength * c.a, e.b * kHaloStrength * c.a, 1}});
  };
  for (const MeshRenderer* r : render.meshRenderers()) {
    glm::mat4 model = r->worldMatrix();
    Vec3 centre(model[3]);
    if (outsideView(viewProj, centre, meshes_[int(r->meshKind())].boundingRadius() * maxScale(model))) continue;
    if (r->color().a < 0.999f) {
      later.push_back({r, model, (view * glm::vec4(centre, 1)).z});
      continue;
    }
    // A quad is seen from both sides.
    if (r->meshKind() == MeshKind::Quad) glDisable(GL_CULL_FACE);
    drawOne(*r, model);
    if (r->meshKind() == MeshKind::Quad) glEnable(GL_CULL_FACE);
  }
  if (!later.empty()) {
    std::sort(later.begin(), later.end(), [](const SeeThrough& a, const SeeThrough& b) { return a.depth < b.depth; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const auto& s : later) drawOne(*s.renderer, s.model);
    glDepthMask(GL_TRUE);
  }
  glDisable(GL_CULL_FACE);
  drawHalos(viewProj, view);
  drawTrails(render, viewProj, cameraPos);
  if (gizmos && !gizmos->lines().empty()) drawLines(*gizmos, viewProj);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

void WorldRenderer::drawHalos(const glm::mat4& viewProj, const glm::mat4& view) {
  if (halos_.empty()) return;
  Vec3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
  haloVertices_.clear();
  for (const Halo& h : halos_) {
    Vec3 r = right * h.radius, u = up * h.radius;
    HaloVertex q[4] = {{h.centre - r - u, {-1, -1}, h.color},
                       {h.centre + r - u, {1, -1}, h.color},
                       {h.centre + r + u, {1, 1}, h.color},
                       {h.centre - r + u, {-1, 1}, h.color}};
    for (int k : {0, 1, 2, 0, 2, 3}) haloVertices_.push_back(q[k]);
  }
  glBindBuffer(GL_ARRAY_BUFFER, haloBuffer_.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(haloVertices_.size() * sizeof(HaloVertex)), haloVertices_.data(),
               GL_STREAM_DRAW);
  glUseProgram(halo_.program.id());
  glUniformMatrix4fv(halo_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(haloVao_.id());
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(haloVertices_.size()));
}

void WorldRenderer::drawTrails(const RenderSystem& render, const glm::mat4& viewProj, Vec3 cameraPos) {
  strip_.clear();
  std::vector<std::pair<GLint, GLsizei>> runs;
  for (const TrailRenderer* t : render.trails()) {
    size_t first = strip_.size();
    buildTrailStrip(*t, cameraPos, strip_);
    if (strip_.size() - first >= 4) runs.push_back({GLint(first), GLsizei(strip_.size() - first)});
  }
  if (runs.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, stripBuffer_.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(strip_.size() * sizeof(TrailVertex)), strip_.data(), GL_STREAM_DRAW);
  glUseProgram(trail_.program.id());
  glUniformMatrix4fv(trail_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // light adds up: a streak of glow
  glDepthMask(GL_FALSE);
  glBindVertexArray(stripVao_.id());
  for (auto [first, count] : runs) glDrawArrays(GL_TRIANGLE_STRIP, first, count);
}

void WorldRenderer::drawLines(const Gizmos& gizmos, const glm::mat4& viewProj) {
  strip_.clear();
  for (const auto& l : gizmos.lines()) {
    strip_.push_back({l.a, l.color});
    strip_.push_back({l.b, l.color});
  }
  glBindBuffer(GL_ARRAY_BUFFER, stripBuffer_.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(strip_.size() * sizeof(TrailVertex)), strip_.data(), GL_STREAM_DRAW);
  glUseProgram(line_.program.id());
  glUniformMatrix4fv(line_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);  // colliders show through the walls they belong to
  glBindVertexArray(stripVao_.id());
  glDrawArrays(GL_LINES, 0, GLsizei(strip_.size()));
}

}  // namespace bf
