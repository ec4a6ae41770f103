// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/desktop/ModuleInterface.h"
#include "platform/desktop/Shaders.h"
#include "platform/render/Camera.h"
#include "platform/render/Particles.h"
#include "platform/render/PointLight.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Trail.h"

namespace bf {

namespace {

// How much of a mesh's emission shines around it: glowing materials are light sources, lit ones only have
// neon edges.
constexpr float kGlowStrength = 0.8f;
constexpr float kLitGlowStrength = 0.3f;
// A roughly round shape (no side more than this many times another) shines in a disc reaching this many
// times its own radius; a longer one in a band around its rectangle, as wide as half its length up to this
// many world units (the pieces of a shattered panel, a hundred of them, shine only a little way).
constexpr float kRoundMaxStretch = 2.5f;
constexpr float kDiscReach = 3.2f;
constexpr float kBandReach = 0.6f;
constexpr float kBandReachPerLength = 0.5f;
// The band lies just in front of the box's face towards the camera, so that the face does not hide it.
constexpr float kBandLift = 0.02f;
// A glow whose brightest channel is below this is too faint to see on the dark background but costs as
// many pixels as a bright one: it is left out (the dim border walls of the shaft, say).
constexpr float kFaintestGlow = 0.12f;
// A spark's colour is added this many times over at its birth; its core (share of its radius) is solid.
constexpr float kSparkBrightness = 1.6f;
constexpr float kSparkCore = 0.3f;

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

Result<std::unique_ptr<WorldRenderer>> WorldRenderer::create(const DesktopHost& host, Log& log) {
  std::unique_ptr<WorldRenderer> w(new WorldRenderer(host, log));
  w->glowVao_ = gl::makeVertexArray();
  w->glowBuffer_ = gl::makeBuffer();
  glBindVertexArray(w->glowVao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, w->glowBuffer_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GlowVertex),
                        reinterpret_cast<const void*>(offsetof(GlowVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GlowVertex),
                        reinterpret_cast<const void*>(offsetof(GlowVertex, plane)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GlowVertex),
                        reinterpret_cast<const void*>(offsetof(GlowVertex, half)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(GlowVertex),
                        reinterpret_cast<const void*>(offsetof(GlowVertex, color)));
  glBindVertexArray(0);

  w->instanceBuffer_ = gl::makeBuffer();
  GLuint instances = w->instanceBuffer_.id();
  w->meshes_[int(MeshKind::Sphere)] = GpuMesh(makeSphere(0.5f, 32, 16), instances);
  w->meshes_[int(MeshKind::Capsule)] = GpuMesh(makeCapsule(0.5f, 2.0f, 32, 8), instances);
  w->meshes_[int(MeshKind::Cube)] = GpuMesh(makeCube(Vec3(1)), instances);
  w->meshes_[int(MeshKind::Quad)] = GpuMesh(makeQuad(Vec2(1)), instances);
  w->lineVao_ = gl::makeVertexArray();
  w->lineBuffer_ = gl::makeBuffer();
  setupColouredVertices(w->lineVao_.id(), w->lineBuffer_.id());
  return w;
}

WorldRenderer::MeshProgram* WorldRenderer::meshProgram(Shading shading, MeshKind kind, int lights) {
  if (shading != Shading::Lit) lights = 0;
  MeshProgram& m = meshPrograms_[int(shading)][edgesOf(kind)][std::clamp(lights, 0, kMaxLights)];
  if (m.program) return &m;
  if (m.failed) return nullptr;
  std::string defines = "#define SHADING " + std::to_string(int(shading)) + "\n#define EDGES " +
                        std::to_string(edgesOf(kind)) + "\n#define LIGHTS " + std::to_string(lights) + "\n";
  auto p = gl::buildProgram(std::string("mesh (") + host_.shadingName(shading) + ")", shaders::kMeshVertex,
                            shaders::kMeshFragment, defines);
  if (!p) {
    m.failed = true;
    host_.write(log_, LogLevel::Error, "[desktop] " + p.error() + "; meshes drawn with it are left out");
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

void WorldRenderer::draw(const RenderSystem& render, const Camera* camera, int width, int height,
                         const Gizmos* gizmos, Vec2 shake) {
  drawn_ = 0;
  if (!camera || width <= 0 || height <= 0) return;
  Vec3 cameraPos = host_.position(camera->object());
  glm::mat4 view = host_.viewMatrix(*camera);
  if (shake != Vec2(0)) {
    // Across and up the view as the camera sees it.
    Vec3 by = Vec3(view[0][0], view[1][0], view[2][0]) * shake.x +
              Vec3(view[0][1], view[1][1], view[2][1]) * shake.y;
    cameraPos += by;
    view = view * glm::translate(glm::mat4(1), -by);
  }
  glm::mat4 viewProj = host_.projectionMatrix(*camera, float(width) / float(height)) * view;
  viewProj_ = viewProj;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  // The lights that reach the part of the x-y plane in view.
  float aspect = float(width) / float(height);
  float halfHeight = camera->projection == Projection::Perspective
                         ? std::abs(cameraPos.z) * std::tan(glm::radians(camera->fieldOfView) * 0.5f)
                         : camera->orthographicSize;
  host_.lightsReaching(render, Vec2(cameraPos.x, cameraPos.y), halfHeight * std::sqrt(1 + aspect * aspect),
                       kMaxLights, nearLights_);
  int lights = 0;
  float lightPos[kMaxLights * 4], lightColor[kMaxLights * 3];
  for (const PointLight* l : nearLights_) {
    Vec3 p = host_.position(l->object());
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
    glm::mat4 model = host_.worldMatrix(*r);
    Vec3 centre(model[3]);
    Vec3 s = scaleOf(model);
    MeshKind kind = r->meshKind();
    float big = std::max({s.x, s.y, s.z});
    if (outsideView(viewProj, centre, meshes_[int(kind)].boundingRadius() * big)) continue;
    MeshProgram* p = meshProgram(r->shading(), kind, lights);
    if (!p) continue;
    Color c = r->color(), e = r->emission();
    MeshInstance in{model, glm::transpose(glm::inverse(glm::mat3(model))), c, Vec3(e.r, e.g, e.b), s};
    float glow = r->shading() == Shading::Glow  ? kGlowStrength
                 : r->shading() == Shading::Lit ? kLitGlowStrength
                                                : 0.0f;
    if (std::max({e.r, e.g, e.b}) * glow * c.a < kFaintestGlow) glow = 0;
    (c.a < 0.999f ? later : opaque).push_back({in, p, kind, (view * glm::vec4(centre, 1)).z, glow});
  }
  // Opaque draws grouped by program and mesh, each group one instanced call; see-through ones far to near.
  std::stable_sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) {
    return a.program != b.program ? a.program < b.program : a.kind < b.kind;
  });
  std::sort(later.begin(), later.end(), [](const Draw& a, const Draw& b) { return a.depth < b.depth; });

  instances_.clear();
  glowVertices_.clear();
  Vec3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
  for (const auto* list : {&opaque, &later})
    for (const Draw& d : *list) {
      instances_.push_back(d.instance);
      if (d.glow > 0) addGlow(d, right, up);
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
  addTrails(render, cameraPos);
  addSparks(render, right, up);
  drawGlows(viewProj);
  if (gizmos && !gizmos->lines().empty()) drawLines(*gizmos, viewProj);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

void WorldRenderer::addGlow(const Draw& d, Vec3 right, Vec3 up) {
  const MeshInstance& in = d.instance;
  Vec3 e = in.emission * (d.glow * in.color.a);
  Color color{e.x, e.y, e.z, 1};
  float big = std::max({in.scale.x, in.scale.y, in.scale.z}),
        small = std::min({in.scale.x, in.scale.y, in.scale.z});
  GlowVertex q[4];
  if (d.kind != MeshKind::Quad && big <= kRoundMaxStretch * small) {
    // A disc facing the camera.
    float radius = meshes_[int(d.kind)].boundingRadius() * big * kDiscReach;
    Vec3 centre(in.model[3]), r = right * radius, u = up * radius;
    q[0] = {centre - r - u, {-1, -1}, {0, 0}, color};
    q[1] = {centre + r - u, {1, -1}, {0, 0}, color};
    q[2] = {centre + r + u, {1, 1}, {0, 0}, color};
    q[3] = {centre - r + u, {-1, 1}, {0, 0}, color};
  } else {
    // A band around the rectangle of the box's own x and y, on its face towards the camera (+z).
    Vec2 size(in.scale.x, in.scale.y);
    if (size.x <= 1e-4f || size.y <= 1e-4f) return;
    float reach = std::min(kBandReach, kBandReachPerLength * std::max(size.x, size.y));
    Vec2 half = size * (0.5f / reach);
    Vec2 outer = (size * 0.5f + Vec2(reach)) / size;  // the band's corner in the mesh's own units
    float z = d.kind == MeshKind::Cube ? 0.5f + kBandLift / std::max(in.scale.z, 1e-4f) : 0.0f;
    Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
      Vec2 c = corners[i];
      Vec3 p(in.model * glm::vec4(c.x * outer.x, c.y * outer.y, z, 1));
      q[i] = {p, c * (half + Vec2(1)), half, color};
    }
  }
  for (int k : {0, 1, 2, 0, 2, 3}) glowVertices_.push_back(q[k]);
}

bool WorldRenderer::LazyProgram::ready(const DesktopHost& host, Log& log, const char* name,
                                       const char* vertex, const char* fragment, const char* leftOut) {
  if (program) return true;
  if (failed) return false;
  auto built = gl::buildProgram(name, vertex, fragment);
  if (!built) {
    failed = true;
    host.write(log, LogLevel::Error, "[desktop] " + built.error() + "; " + leftOut);
    return false;
  }
  program = std::move(*built);
  viewProj = glGetUniformLocation(program.id(), "uViewProj");
  return true;
}

void WorldRenderer::drawGlows(const glm::mat4& viewProj) {
  if (glowVertices_.empty()) return;
  if (!glow_.ready(host_, log_, "glow", shaders::kGlowVertex, shaders::kGlowFragment,
                   "glows and trails are left out"))
    return;
  glBindBuffer(GL_ARRAY_BUFFER, glowBuffer_.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(glowVertices_.size() * sizeof(GlowVertex)), glowVertices_.data(),
               GL_STREAM_DRAW);
  glUseProgram(glow_.program.id());
  glUniformMatrix4fv(glow_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  additive();
  glDepthMask(GL_FALSE);
  glBindVertexArray(glowVao_.id());
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(glowVertices_.size()));
}

void WorldRenderer::addTrails(const RenderSystem& render, Vec3 cameraPos) {
  for (const Trail* t : render.trails()) {
    strip_.clear();
    buildTrailStrip(host_, *t, cameraPos, strip_);
    // A streak of light: its strip as triangles among the glows, each vertex its colour at full strength.
    for (size_t k = 0; k + 2 < strip_.size(); ++k)
      for (size_t v = k; v < k + 3; ++v) {
        const TrailVertex& p = strip_[v];
        Color c = p.color;
        glowVertices_.push_back({p.position, {0, 0}, {0, 0}, {c.r * c.a, c.g * c.a, c.b * c.a, 1}});
      }
  }
}

void WorldRenderer::addSparks(const RenderSystem& render, Vec3 right, Vec3 up) {
  for (const Particle& p : render.particles().live()) {
    float f = p.fade();
    if (f <= 0) continue;
    // A hot core and a soft edge, shrinking a little as it dies.
    float radius = p.size * (0.6f + 0.4f * f);
    float k = kSparkBrightness * f;
    Color c{p.color.r * k, p.color.g * k, p.color.b * k, 1};
    Vec3 r = right * radius, u = up * radius;
    GlowVertex q[4] = {{p.position - r - u, {-1, -1}, {kSparkCore, kSparkCore}, c},
                       {p.position + r - u, {1, -1}, {kSparkCore, kSparkCore}, c},
                       {p.position + r + u, {1, 1}, {kSparkCore, kSparkCore}, c},
                       {p.position - r + u, {-1, 1}, {kSparkCore, kSparkCore}, c}};
    for (int k6 : {0, 1, 2, 0, 2, 3}) glowVertices_.push_back(q[k6]);
  }
}

void WorldRenderer::drawLines(const Gizmos& gizmos, const glm::mat4& viewProj) {
  if (!line_.ready(host_, log_, "line", shaders::kColouredVertex, shaders::kLineFragment,
                   "the collider overlay is left out"))
    return;
  strip_.clear();
  for (const auto& l : gizmos.lines()) {
    strip_.push_back({l.a, l.color});
    strip_.push_back({l.b, l.color});
  }
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(strip_.size() * sizeof(TrailVertex)), strip_.data(),
               GL_STREAM_DRAW);
  glUseProgram(line_.program.id());
  glUniformMatrix4fv(line_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  premultipliedOver();
  glDisable(GL_DEPTH_TEST);  // colliders show through the walls they belong to
  glBindVertexArray(lineVao_.id());
  glDrawArrays(GL_LINES, 0, GLsizei(strip_.size()));
}

}  // namespace bf
