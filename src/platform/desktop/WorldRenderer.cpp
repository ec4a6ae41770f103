#include "platform/desktop/WorldRenderer.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_access.hpp>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/desktop/Shaders.h"
#include "platform/render/Camera.h"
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

Vec3 scaleOf(const glm::mat4& m) {
  return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

int edgesOf(MeshKind kind) {
  return kind == MeshKind::Cube ? 1 : kind == MeshKind::Quad ? 2 : 0;
}

// Light adds up without covering what is behind it.
void additive() {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
}

void premultipliedOver() {
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

Result<std::unique_ptr<WorldRenderer>> WorldRenderer::create(Log& log) {
  std::unique_ptr<WorldRenderer> w(new WorldRenderer(log));
  auto trail = gl::buildProgram("trail", shaders::kColouredVertex, shaders::kTrailFragment);
  if (!trail) return Error{trail.error()};
  auto halo = gl::buildProgram("halo", shaders::kHaloVertex, shaders::kHaloFragment);
  if (!halo) return Error{halo.error()};
  // The variant every scene uses most is built now, so that a broken driver is found at start.
  if (!w->meshProgram(Shading::Lit, MeshKind::Cube, 1))
    return Error{"shader \"mesh\" does not build (see the log)"};

  w->trail_.program = std::move(*trail);
  w->trail_.viewProj = glGetUniformLocation(w->trail_.program.id(), "uViewProj");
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
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(HaloVertex),
                        reinterpret_cast<const void*>(offsetof(HaloVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(HaloVertex),
                        reinterpret_cast<const void*>(offsetof(HaloVertex, color)));
  glBindVertexArray(0);

  w->instanceBuffer_ = gl::makeBuffer();
  GLuint instances = w->instanceBuffer_.id();
  w->meshes_[int(MeshKind::Sphere)] = GpuMesh(makeSphere(0.5f, 32, 16), instances);
  w->meshes_[int(MeshKind::Capsule)] = GpuMesh(makeCapsule(0.5f, 2.0f, 32, 8), instances);
  w->meshes_[int(MeshKind::Cube)] = GpuMesh(makeCube(Vec3(1)), instances);
  w->meshes_[int(MeshKind::Quad)] = GpuMesh(makeQuad(Vec2(1)), instances);
  w->stripVao_ = gl::makeVertexArray();
  w->stripBuffer_ = gl::makeBuffer();
  setupColouredVertices(w->stripVao_.id(), w->stripBuffer_.id());
  return w;
}

WorldRenderer::MeshProgram* WorldRenderer::meshProgram(Shading shading, MeshKind kind, int lights) {
  if (shading != Shading::Lit) lights = 0;
  MeshProgram& m = meshPrograms_[int(shading)][edgesOf(kind)][std::clamp(lights, 0, kMaxLights)];
  if (m.program) return &m;
  if (m.failed) return nullptr;
  std::string defines = "#define SHADING " + std::to_string(int(shading)) + "\n#define EDGES " +
                        std::to_string(edgesOf(kind)) + "\n#define LIGHTS " + std::to_string(lights) + "\n";
  auto p = gl::buildProgram(std::string("mesh (") + shadingName(shading) + ")", shaders::kMeshVertex,
                            shaders::kMeshFragment, defines);
  if (!p) {
    m.failed = true;
    log_.error("[desktop] " + p.error() + "; meshes drawn with it are left out");
    return nullptr;
  }
  m.program = std::move(*p);
  GLuint id = m.program.id();
  m.viewProj = glGetUniformLocation(id, "uViewProj");
  m.cameraPos = glGetUniformLocation(id, "uCameraPos");
  m.ambient = glGetUniformLocation(id, "uAmbient");
  m.lightPos = glGetUniformLocation(id, "uLightPos");
  m.lightColor = glGetUniformLocation(id, "uLightColor");
  return &m;
}

BackgroundLook WorldRenderer::background(const Camera* camera, int width) {
  BackgroundLook b;
  b.color = camera ? camera->background : kNoCameraBackground;
  b.cell = std::max(kGridCell * float(width) / 540.0f, 4.0f);
  // The grid drifts with the camera (one cell per world unit, slowed), so a fall is felt even on an empty
  // screen.
  Vec3 p = camera ? camera->object().position() : Vec3(0);
  b.scroll = Vec2(p.x, p.y) * (b.cell * kGridParallax);
  return b;
}

void WorldRenderer::draw(const RenderSystem& render, const Camera* camera, int width, int height,
                         const Gizmos* gizmos) {
  drawn_ = 0;
  if (!camera || width <= 0 || height <= 0) return;
  glViewport(0, 0, width, height);
  Vec3 cameraPos = camera->object().position();
  glm::mat4 view = camera->viewMatrix();
  glm::mat4 viewProj = camera->projectionMatrix(float(width) / float(height)) * view;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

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
  Color bg = camera->background;

  std::vector<Draw>& opaque = opaque_;
  std::vector<Draw>& later = later_;
  opaque.clear();
  later.clear();
  for (const MeshRenderer* r : render.meshRenderers()) {
    glm::mat4 model = r->worldMatrix();
    Vec3 centre(model[3]);
    Vec3 s = scaleOf(model);
    MeshKind kind = r->meshKind();
    float big = std::max({s.x, s.y, s.z}), small = std::min({s.x, s.y, s.z});
    if (outsideView(viewProj, centre, meshes_[int(kind)].boundingRadius() * big)) continue;
    MeshProgram* p = meshProgram(r->shading(), kind, lights);
    if (!p) continue;
    Color c = r->color(), e = r->emission();
    MeshInstance in{model, glm::transpose(glm::inverse(glm::mat3(model))), c, Vec3(e.r, e.g, e.b), s};
    bool glows = r->shading() == Shading::Glow && (e.r > 0 || e.g > 0 || e.b > 0) && kind != MeshKind::Quad &&
                 big <= kHaloMaxStretch * small;
    (c.a < 0.999f ? later : opaque).push_back({in, p, kind, (view * glm::vec4(centre, 1)).z, glows});
  }
  // Opaque draws grouped by program and mesh, each group one instanced call; see-through ones far to near.
  std::stable_sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) {
    return a.program != b.program ? a.program < b.program : a.kind < b.kind;
  });
  std::sort(later.begin(), later.end(), [](const Draw& a, const Draw& b) { return a.depth < b.depth; });

  instances_.clear();
  halos_.clear();
  for (const auto* list : {&opaque, &later})
    for (const Draw& d : *list) {
      instances_.push_back(d.instance);
      if (d.glows) {
        const MeshInstance& in = d.instance;
        float reach = meshes_[int(d.kind)].boundingRadius() * std::max({in.scale.x, in.scale.y, in.scale.z});
        Vec3 e = in.emission * (kHaloStrength * in.color.a);
        halos_.push_back({Vec3(in.model[3]), reach * kHaloReach, Color{e.x, e.y, e.z, 1}});
      }
    }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(MeshInstance)), instances_.data(),
               GL_STREAM_DRAW);

  MeshProgram* current = nullptr;
  // Draws the runs of `list` (starting at instance `base`) that share a program and a mesh.
  auto drawRuns = [&](const std::vector<Draw>& list, size_t base) {
    for (size_t first = 0; first < list.size();) {
      size_t end = first + 1;
      while (end < list.size() && list[end].program == list[first].program &&
             list[end].kind == list[first].kind)
        ++end;
      MeshProgram& m = *list[first].program;
      if (current != &m) {
        current = &m;
        glUseProgram(m.program.id());
        glUniformMatrix4fv(m.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniform3f(m.cameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
        glUniform3f(m.ambient, 0.10f + bg.r, 0.10f + bg.g, 0.13f + bg.b);
        if (lights > 0 && m.lightPos >= 0) {
          glUniform4fv(m.lightPos, lights, lightPos);
          glUniform3fv(m.lightColor, lights, lightColor);
        }
      }
      MeshKind kind = list[first].kind;
      // A quad is seen from both sides.
      if (kind == MeshKind::Quad) glDisable(GL_CULL_FACE);
      meshes_[int(kind)].draw(GLsizei(base + first), GLsizei(end - first));
      if (kind == MeshKind::Quad) glEnable(GL_CULL_FACE);
      drawn_ += int(end - first);
      first = end;
    }
  };
  drawRuns(opaque, 0);
  if (!later.empty()) {
    premultipliedOver();
    glDepthMask(GL_FALSE);
    drawRuns(later, opaque.size());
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
  additive();
  glDepthMask(GL_FALSE);
  glBindVertexArray(haloVao_.id());
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(haloVertices_.size()));
}

void WorldRenderer::drawTrails(const RenderSystem& render, const glm::mat4& viewProj, Vec3 cameraPos) {
  strip_.clear();
  auto& runs = trailRuns_;
  runs.clear();
  for (const TrailRenderer* t : render.trails()) {
    size_t first = strip_.size();
    buildTrailStrip(*t, cameraPos, strip_);
    if (strip_.size() - first >= 4) runs.push_back({GLint(first), GLsizei(strip_.size() - first)});
  }
  if (runs.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, stripBuffer_.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(strip_.size() * sizeof(TrailVertex)), strip_.data(),
               GL_STREAM_DRAW);
  glUseProgram(trail_.program.id());
  glUniformMatrix4fv(trail_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  additive();  // a streak of light
  glDepthMask(GL_FALSE);
  glBindVertexArray(stripVao_.id());
  for (auto [first, count] : runs) glDrawArrays(GL_TRIANGLE_STRIP, first, count);
}

void WorldRenderer::drawLines(const Gizmos& gizmos, const glm::mat4& viewProj) {
  if (!line_.program) {
    if (line_.failed) return;
    auto line = gl::buildProgram("line", shaders::kColouredVertex, shaders::kLineFragment);
    if (!line) {
      line_.failed = true;
      log_.error("[desktop] " + line.error() + "; the collider overlay is left out");
      return;
    }
    line_.program = std::move(*line);
    line_.viewProj = glGetUniformLocation(line_.program.id(), "uViewProj");
  }
  strip_.clear();
  for (const auto& l : gizmos.lines()) {
    strip_.push_back({l.a, l.color});
    strip_.push_back({l.b, l.color});
  }
  glBindBuffer(GL_ARRAY_BUFFER, stripBuffer_.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(strip_.size() * sizeof(TrailVertex)), strip_.data(),
               GL_STREAM_DRAW);
  glUseProgram(line_.program.id());
  glUniformMatrix4fv(line_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  premultipliedOver();
  glDisable(GL_DEPTH_TEST);  // colliders show through the walls they belong to
  glBindVertexArray(stripVao_.id());
  glDrawArrays(GL_LINES, 0, GLsizei(strip_.size()));
}

}  // namespace bf
