#include "platform/desktop/FrameRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenEffects.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace bf {

Result<std::unique_ptr<FrameRenderer>> FrameRenderer::create(Log& log) {
  std::unique_ptr<FrameRenderer> r(new FrameRenderer());
  auto world = WorldRenderer::create(log);
  if (!world) return Error{world.error()};
  auto ui = UiRenderer::create(log);
  if (!ui) return Error{ui.error()};
  auto post = PostEffects::create();
  if (!post) return Error{post.error()};
  r->world_ = std::move(*world);
  r->ui_ = std::move(*ui);
  r->post_ = std::move(*post);
  return r;
}

void FrameRenderer::draw(Engine& engine, const Letterbox& box, const Gizmos* gizmos) {
  const PixelRect& v = box.view();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, box.windowWidth(), box.windowHeight());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (v.w <= 0 || v.h <= 0) return;
  if (!post_->resize(v.w, v.h) && !warnedTargets_) {
    engine.log().warning(
        "[desktop] the driver cannot make the post-effect targets; the picture may be missing");
    warnedTargets_ = true;
  }

  auto& render = engine.system<RenderSystem>();
  auto& ui = engine.system<UiSystem>();
  auto& effects = engine.system<ScreenEffects>();
  float ppu = box.scale();
  double now = engine.time().unscaledTime();

  std::vector<Canvas*>& byCamera = byCamera_;
  std::vector<Canvas*>& overlays = overlays_;
  byCamera.clear();
  overlays.clear();
  for (Canvas* c : ui.canvasesInDrawOrder()) (c->drawingCamera() ? byCamera : overlays).push_back(c);

  post_->bindScene();
  world_->draw(render, render.mainCamera(), v.w, v.h, gizmos);
  if (!byCamera.empty()) {
    post_->sceneColourOnly();
    glViewport(0, 0, v.w, v.h);
    ui_->draw(ui, byCamera, false, ppu, now);
  }

  GlitchLook look = glitchLook(effects.glitchStrength(), effects.glitchTime(), effects.reducedFlashing());
  BackgroundLook background = WorldRenderer::background(render.mainCamera(), v.w);
  bool glitching = look.visible();
  if (glitching)
    if (Status st = post_->glitchReady(); !st) {
      if (!warnedGlitch_) engine.log().error("[desktop] " + st.error() + "; the glitch is not shown");
      warnedGlitch_ = true;
      glitching = false;
    }
  if (glitching) {
    post_->composite(post_->glitchTarget(), 0, 0, v.w, v.h, kBloom, background);
    ui_->draw(ui, overlays, true, ppu, now);
    post_->glitch(0, v.x, box.viewBottomY(), v.w, v.h, look);
  } else {
    post_->composite(0, v.x, box.viewBottomY(), v.w, v.h, kBloom, background);
    ui_->draw(ui, overlays, true, ppu, now);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace bf
