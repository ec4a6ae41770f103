#pragma once
// One drawn frame: the world into the scene target, widgets drawn by a camera over it, then bloom and the
// composite into the letterboxed view of the window, the overlay widgets and an open dropdown's list on top,
// and the glitch over all of it while one runs. The bars outside the view are black.
#include <memory>
#include <vector>

#include "platform/desktop/Letterbox.h"
#include "platform/desktop/PostEffects.h"
#include "platform/desktop/UiRenderer.h"
#include "platform/desktop/WorldRenderer.h"

namespace bf {

class Engine;
class Gizmos;

class FrameRenderer {
 public:
  // How much of the glow spreads into the picture.
  static constexpr float kBloom = 1.0f;

  static Result<std::unique_ptr<FrameRenderer>> create(Log& log);

  // Draws the engine's current state into the back buffer; `box` is the window in drawable pixels.
  void draw(Engine& engine, const Letterbox& box, const Gizmos* gizmos);

  const WorldRenderer& world() const { return *world_; }
  const UiRenderer& widgets() const { return *ui_; }

 private:
  FrameRenderer() = default;
  std::unique_ptr<WorldRenderer> world_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<PostEffects> post_;
  bool warnedTargets_ = false;
  bool warnedGlitch_ = false;
  std::vector<Canvas*> byCamera_, overlays_;  // kept from frame to frame, so that a frame allocates nothing
};

}  // namespace bf
