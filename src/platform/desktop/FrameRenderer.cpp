// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/FrameRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/desktop/ModuleInterface.h"
#include "platform/render/Camera.h"
#include "platform/render/FloatingTexts.h"
#include "platform/render/ParallaxBackdrop.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ScreenEffects.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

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

void FrameRenderer::placeFloatingTexts(const RenderSystem& render, const Rect& field) {
  floating_.clear();
  const glm::mat4& viewProj = world_->viewProjection();
  for (const FloatingText& t : render.floatingTexts().live()) {
    glm::vec4 clip = viewProj * glm::vec4(FloatingTexts::positionOf(t), 1);
    if (clip.w <= 0) continue;
    Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    Color c = t.color;
    c.a *= FloatingTexts::fade(t);
    floating_.push_back({&t.text, field.min + Vec2((ndc.x + 1) * 0.5f, (1 - ndc.y) * 0.5f) * field.size(),
                         FloatingTexts::kFontSize, c});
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
  // The whole window is the game's: the room beside the reference screen shows the same background and grid,
  // never black bars.
  Color back = backdropColour(background);
  glClearColor(back.r, back.g, back.b, 1);
  gl::clearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (v.w <= 0 || v.h <= 0) return;
  const int y = box.viewBottomY();
  {
    // The backdrop lines up with the view's, as if the view's went on across the window.
    BackgroundLook wide = background;
    wide.scroll -= Vec2(float(v.x), float(y));
    backdrop_->draw(wide, box.windowWidth(), box.windowHeight());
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

  // The world goes into the playfield, the part of the reference screen the game gives it.
  const Rect field = ui.playfield();
  PixelRect world{v.x + int(std::lround(field.min.x * ppu)), v.y + int(std::lround(field.min.y * ppu)),
                  std::max(1, int(std::lround(field.size().x * ppu))),
                  std::max(1, int(std::lround(field.size().y * ppu)))};
  glViewport(world.x, box.windowHeight() - (world.y + world.h), world.w, world.h);
  world_->draw(render, camera, world.w, world.h, gizmos, effects.shakeOffset());

  const Rect screen{Vec2(0.0f), kReferenceScreen};
  const Rect wholeWindow{box.toReference(Vec2(0.0f)),
                         box.toReference(Vec2(float(box.windowWidth()), float(box.windowHeight())))};
  glViewport(v.x, y, v.w, v.h);
  if (camera) {
    placeFloatingTexts(render, field);
    ui_->drawTexts(floating_, screen, ppu);
  }
  const InputField* editing = host_.editedField(engine);
  if (!byCamera.empty()) ui_->draw(ui, editing, byCamera, false, screen, ppu, now);
  // Not in the first frame, which is start-up's, but in the one after it.
  if (framesDrawn_ < 2 && ++framesDrawn_ == 2) ui_->warmUp();
  // Overlays in their order, each run of them cut at the reference screen or drawn over the whole window;
  // an open dropdown's list with the last.
  for (size_t first = 0; first < overlays.size() || first == 0;) {
    size_t end = first;
    const bool spans = first < overlays.size() && overlays[first]->spansWindow;
    while (end < overlays.size() && overlays[end]->spansWindow == spans) ++end;
    run_.assign(overlays.begin() + long(first), overlays.begin() + long(end));
    if (spans)
      glViewport(0, 0, box.windowWidth(), box.windowHeight());
    else
      glViewport(v.x, y, v.w, v.h);
    ui_->draw(ui, editing, run_, end == overlays.size(), spans ? wholeWindow : screen, ppu, now);
    first = end;
    if (end == overlays.size()) break;
  }
  glViewport(v.x, y, v.w, v.h);
  if (!hostOverlays_.empty())
    ui_->draw(host_.ui(host), host_.editedField(host), hostOverlays_, true, screen, ppu,
              host.time().unscaledTime());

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
