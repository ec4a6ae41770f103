// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One drawn frame, straight into the back buffer: the background and its grid over the whole window, the
// world in the playfield (UiSystem::playfield(), in the letterboxed view of the reference screen; shaken
// while a shake runs), the floating texts at their places in it, widgets drawn by a camera, the overlay
// widgets (those of canvases that span the window over all of it) and an open dropdown's list on top, and the
// glitch over the view while one runs. No full-size pass reads back what was drawn except the glitch's: the
// software renderer pays for every pixel of every pass.
#include <memory>
#include <vector>

#include "platform/desktop/Backdrop.h"
#include "platform/desktop/GlitchPass.h"
#include "platform/desktop/Letterbox.h"
#include "platform/desktop/UiRenderer.h"
#include "platform/desktop/WorldRenderer.h"

namespace bf {

class Engine;
class Gizmos;
class RenderSystem;
struct DesktopHost;

class FrameRenderer {
 public:
  static Result<std::unique_ptr<FrameRenderer>> create(const DesktopHost& host, Log& log);

  // Draws the engine's current state (or that of the engine it shows instead, RenderSystem::StandIn) into the
  // back buffer; `box` is the window in drawable pixels.
  void draw(Engine& engine, const Letterbox& box, const Gizmos* gizmos);

  const WorldRenderer& world() const { return *world_; }
  const UiRenderer& widgets() const { return *ui_; }

 private:
  explicit FrameRenderer(const DesktopHost& host) : host_(host) {}
  // The floating texts of `render` where the last world draw, into the playfield `field`, put their places
  // on the reference screen, into floating_.
  void placeFloatingTexts(const RenderSystem& render, const Rect& field);
  const DesktopHost& host_;
  std::unique_ptr<WorldRenderer> world_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<Backdrop> backdrop_;
  GlitchPass glitch_;
  bool warnedGlitch_ = false;
  bool glitchWarmed_ = false;
  int framesDrawn_ = 0;
  std::vector<UiRenderer::FreeText> floating_;
  std::vector<SectionSpan> sections_;
  std::vector<Canvas*> byCamera_, overlays_, run_,
      hostOverlays_;  // kept from frame to frame, so that a frame allocates nothing
};

}  // namespace bf
