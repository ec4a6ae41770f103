// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The render module's per-frame work and the lists the desktop backend draws from. Components add themselves
// while they are active and enabled, so the lists never hold an inactive, disabled or removed one.
//
// End of every frame (after every-frame callbacks, sequences and removals, before drawing): cameras follow
// their targets, trails take their object's new position, and the sparks and floating texts move on.
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/render/FloatingTexts.h"
#include "platform/render/Particles.h"

namespace bf {

class MeshRenderer;
class PointLight;
class Trail;
class Camera;
class ParallaxBackdrop;

class RenderSystem : public System {
 public:
  explicit RenderSystem(Engine& engine) : engine_(engine) {}

  const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_; }
  const std::vector<PointLight*>& lights() const { return lights_; }
  const std::vector<Trail*>& trails() const { return trails_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<ParallaxBackdrop*>& backdrops() const { return backdrops_; }
  // The camera that draws the world: the highest depth, the first added on a tie; nullptr when none.
  Camera* mainCamera() const;
  // The lights whose range reaches into the circle of the x-y plane at `center` (the part a camera sees),
  // nearest first, at most `max` of them, into `out` (emptied first). A course holds far more lights than a
  // mesh takes, most of them far above or below the view.
  void lightsReaching(Vec2 center, float radius, size_t max, std::vector<const PointLight*>& out) const;

  // The run's sparks and debris, and its floating texts: what the game throws in, the desktop draws.
  Particles& particles() { return particles_; }
  const Particles& particles() const { return particles_; }
  FloatingTexts& floatingTexts() { return floatingTexts_; }
  const FloatingTexts& floatingTexts() const { return floatingTexts_; }

  void add(MeshRenderer& m) { meshes_.push_back(&m); }
  void remove(MeshRenderer& m) { erase(meshes_, &m); }
  void add(PointLight& l) { lights_.push_back(&l); }
  void remove(PointLight& l) { erase(lights_, &l); }
  void add(Trail& t) { trails_.push_back(&t); }
  void remove(Trail& t) { erase(trails_, &t); }
  void add(Camera& c) { cameras_.push_back(&c); }
  void remove(Camera& c) { erase(cameras_, &c); }
  void add(ParallaxBackdrop& b) { backdrops_.push_back(&b); }
  void remove(ParallaxBackdrop& b) { erase(backdrops_, &b); }

  // While `engine` is there, the window shows that engine's picture (background, world, widgets, glitch) in
  // place of this one's, and of this engine's widgets only the canvas on `overlay`, on top: a run watched
  // again inside the game. Both links clear themselves when what they link to goes.
  struct StandIn {
    EngineLink engine;
    Ref<Object> overlay;
  };
  void showInstead(StandIn s) { standIn_ = s; }
  const StandIn& standIn() const { return standIn_; }

  void frameEnd() override;

 private:
  template <class T>
  static void erase(std::vector<T*>& v, T* p) {
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] == p) {
        v.erase(v.begin() + long(i));
        return;
      }
  }
  Engine& engine_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<PointLight*> lights_;
  std::vector<Trail*> trails_;
  std::vector<Camera*> cameras_;
  std::vector<ParallaxBackdrop*> backdrops_;
  Particles particles_;
  FloatingTexts floatingTexts_;
  mutable std::vector<std::pair<float, const PointLight*>> reaching_;  // kept between calls
  StandIn standIn_;
};

}  // namespace bf
