// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/FrameRenderer.h"

#include "platform/core/Engine.h"
#include "platform/desktop/ModuleInterface.h"
#include "platform/render/Camera.h"
#include "platform/render/FloatingTexts.h"
#include "platform/render/ParallaxBackdrop.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenEffects.h"
#include "platform/ui/Canvas.h"

namespace bf {

Result<std::unique_ptr<FrameRenderer>> FrameRenderer::create(const DesktopHost& host, Log& log) {
  std::unique_ptr<FrameRenderer> r(new FrameRenderer(host));
  auto world = WorldRenderer::create(host, log);
  if (!world) return Error{world.error()};
  auto ui = UiRenderer::create(host, log);
  if (!ui) return Error{ui.error()};
  auto backdrop = Backdrop::create();
  if (!backdrop) return Error{backdrop.error()};
  r->world_ = std::move(*world);
  r->ui_ = std::move(*ui);
  r->backdrop_ = std::make_unique<Backdrop>(std::move(*backdrop));
  return r;
}

void FrameRenderer::placeFloatingTexts(const RenderSystem& render, int width, int height, float ppu) {
  floating_.clear();
  const glm::mat4& viewProj = world_->viewProjection();
  Vec2 reference(float(width) / ppu, float(height) / ppu);
  for (const FloatingText& t : render.floatingTexts().live()) {
    glm::vec4 clip = viewProj * glm::vec4(FloatingTexts::positionOf(t), 1);
    if (clip.w <= 0) continue;
    Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    Color c = t.color;
    c.a *= FloatingTexts::fade(t);
    floating_.push_back(
        {&t.text, Vec2((ndc.x + 1) * 0.5f, (1 - ndc.y) * 0.5f) * reference, FloatingTexts::kFontSize, c});
  }
}

void FrameRenderer::draw(Engine& host, const Letterbox& box, const Gizmos* gizmos) {
  const PixelRect& v = box.view();
  const RenderSystem::StandIn& standIn = host_.render(host).standIn();
  Engine& engine = standIn.engine ? *standIn.engine.get() : host;
  auto& render = host_.render(engine);
  const Camera* camera = host_.mainCamera(render);
  Vec3 cameraPos = camera ? host_.position(camera->object()) : Vec3(0);
  sections_.clear();
  for (const ParallaxBackdrop* b : render.backdrops())
    sections_.push_back({host_.position(b->object()).y, b->height, {b->color, b->accent}});
  BackgroundLook background =
      BackgroundLook::of(camera, cameraPos, v.w, sectionColoursAt(sections_, cameraPos.y));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!glitchWarmed_ && !render.meshRenderers().empty()) {
    // The glitch is built and drawn once into a corner that the clear below paints over, so that the driver
    // compiles it in the first frame of a scene with a world (a load), and not in the middle of a run's first
    // glitch; screens of widgets alone never pay for it.
    glitchWarmed_ = true;
    if (glitch_.ready()) glitch_.draw(0, 0, 1, 1, glitchLook(1, 0, false));
  }
  glViewport(0, 0, box.windowWidth(), box.windowHeight());
  glDepthMask(GL_TRUE);
  // The view is cleared to the background's colour, the bars around it (if any) to black.
  bool bars = v.x != 0 || v.y != 0 || v.w != box.windowWidth() || v.h != box.windowHeight();
  Color back = backdropColour(background);
  if (bars)
    glClearColor(0, 0, 0, 1);
  else
    glClearColor(back.r, back.g, back.b, 1);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (v.w <= 0 || v.h <= 0) return;
  int y = box.viewBottomY();
  if (bars) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, y, v.w, v.h);
    glClearColor(back.r, back.g, back.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }

  auto& ui = host_.ui(engine);
  auto& effects = host_.effects(engine);
  float ppu = box.scale();
  double now = engine.time().unscaledTime();

  std::vector<Canvas*>& byCamera = byCamera_;
  std::vector<Canvas*>& overlays = overlays_;
  byCamera.clear();
  overlays.clear();
  for (Canvas* c : host_.canvasesInDrawOrder(ui)) (c->drawingCamera() ? byCamera : overlays).push_back(c);
  hostOverlays_.clear();
  if (standIn.engine)
    for (Canvas* c : host_.canvasesInDrawOrder(host_.ui(host)))
      if (&c->object() == standIn.overlay.get()) hostOverlays_.push_back(c);

  glViewport(v.x, y, v.w, v.h);
  backdrop_->draw(background, v.w, v.h);
  world_->draw(render, camera, v.w, v.h, gizmos, effects.shakeOffset());
  if (camera) {
    placeFloatingTexts(render, v.w, v.h, ppu);
    ui_->drawTexts(floating_, ppu);
  }
  const InputField* editing = host_.editedField(engine);
  if (!byCamera.empty()) ui_->draw(ui, editing, byCamera, false, ppu, now);
  // Not in the first frame, which is start-up's, but in the one after it.
  if (framesDrawn_ < 2 && ++framesDrawn_ == 2) ui_->warmUp();
  ui_->draw(ui, editing, overlays, true, ppu, now);
  if (!hostOverlays_.empty())
    ui_->draw(host_.ui(host), host_.editedField(host), hostOverlays_, true, ppu, host.time().unscaledTime());

  GlitchLook look =
      glitchLook(host_.glitchStrength(effects), effects.glitchTime(), effects.reducedFlashing());
  if (look.visible()) {
    if (Status st = glitch_.ready(); st)
      glitch_.draw(v.x, y, v.w, v.h, look);
    else if (!warnedGlitch_) {
      host_.write(host.log(), LogLevel::Error, "[desktop] " + st.error() + "; the glitch is not shown");
      warnedGlitch_ = true;
    }
  }
}

}  // namespace bf
