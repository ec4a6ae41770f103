// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A breakable surface (tagged "Breakable"). Each hit lowers its health; it turns orange, yellow, then red as
// it weakens and breaks when its health reaches 0: it stops being solid and visible, triggers "Break" on its
// own Animator (which shows its pieces), and for one second of game time its pieces fall away in four bands
// before the object is removed.
//
// Pieces (`Cubes`) each carry a MeshRenderer, a collider (a trigger, so falling pieces never collide with the
// player) and a Body (in one collision group with the other pieces, so that they never pair with each other);
// the bands suit a list of 128 pieces: A is i < 16 or i >= 112, B 16..31 and 96..111,
// C 32..47 and 80..95, D 48..79.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class Body;
class Collider;
class MeshRenderer;
class Player;
class TimeManager;

class BreakableScripts : public Component {
 public:
  static constexpr float kBreakSlowmo = 0.05f;  // time scale when a surface breaks without the power-up

  Ref<Player> player;     // the player that hit it last
  Color col{0, 0, 0, 0};  // the first piece's colour at the moment of breaking
  float timer = 0;        // seconds of game time since breaking
  Ref<TimeManager> timeManager;
  float breakableHealth = 1;  // hits it can still take
  std::vector<Ref<Object>> Cubes;

  // A hit by `p`: health -1, then BreakableSurface.
  void Hit(Player& p);
  void BreakableSurface();
  // Sound 15 and the player into Flying: the push back of a break.
  void ForceBack();
  void TurnOnCubePhysics(Object& piece);
  void TurnOffCubePhysics(Object& piece);

  void onCreate() override;
  void onFrame() override;
  static void describe(Describe<BreakableScripts>& d);

 private:
  // A piece's parts, looked up once when the surface breaks rather than for every piece every frame.
  struct Piece {
    Object* object = nullptr;
    Ref<MeshRenderer> renderer;
    Ref<Collider> collider;
    Ref<Body> body;
  };
  void fadeAndRelease(Color fade);
  std::vector<Piece> pieces_;
};

}  // namespace bf
