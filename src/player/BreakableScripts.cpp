// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/BreakableScripts.h"

#include "attributes/SoundManager.h"
#include "attributes/TimeManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "player/Feedback.h"
#include "player/Player.h"

namespace bf {

namespace {

// Band of piece i: 0 for A (the two ends of the list) to 3 for D (the middle).
int bandOf(size_t i) {
  if (i < 16 || i >= 112) return 0;
  if (i < 32 || i >= 96) return 1;
  if (i < 48 || i >= 80) return 2;
  return 3;
}

constexpr Color kWeakened{225, 120, 0, 0.5f};  // three hits or fewer left; red and green far beyond full
constexpr Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
constexpr Color kRed{1, 0, 0, 1};

}  // namespace

void BreakableScripts::onCreate() {
  timeManager = engine().findFirst<TimeManager>(true);
}

void BreakableScripts::Hit(Player& p) {
  player = &p;
  breakableHealth -= 1;
  BreakableSurface();
}

void BreakableScripts::BreakableSurface() {
  MeshRenderer* own = object().getComponent<MeshRenderer>();
  if (breakableHealth > 0) {
    if (own) {
      if (breakableHealth <= 3) own->material().color = kWeakened;
      if (breakableHealth == 2) own->material().color = kYellow;
      if (breakableHealth == 1) own->material().color = kRed;
    }
    if (player) player->playEffect(14);
    return;
  }

  if (player && !player->hasInvulnerablePU) {
    if (timeManager) timeManager->slowmoAction(kBreakSlowmo);
    ForceBack();
  }
  setFrameIdle(false);
  if (Collider* c = object().getComponent<Collider>()) c->setEnabled(false);
  if (own) own->setEnabled(false);
  if (Animator* a = object().getComponent<Animator>()) a->FireTrigger("Break");
  if (!Cubes.empty() && Cubes[0])
    if (MeshRenderer* r = Cubes[0]->getComponent<MeshRenderer>()) col = r->color();
  feedback::broke(engine(), object(), col.a > 0 ? col : own ? own->color() : Color{1, 0.7f, 0, 1});
  if (player) player->BrokenObjects += 1;
  engine().log().info("Broke " + object().name());
}

void BreakableScripts::ForceBack() {
  if (!player) return;
  player->playEffect(15);
  player->EnterNewState(kFlying);
}

void BreakableScripts::TurnOnCubePhysics(Object& piece) {
  if (Collider* c = piece.getComponent<Collider>()) c->setEnabled(true);
  if (Body* b = piece.getComponent<Body>()) {
    b->useGravity = true;
    b->addImpulse({0, -10, 0});
  }
}

void BreakableScripts::TurnOffCubePhysics(Object& piece) {
  if (Collider* c = piece.getComponent<Collider>()) c->setEnabled(false);
  if (Body* b = piece.getComponent<Body>()) b->useGravity = false;
}

void BreakableScripts::onFrame() {
  if (breakableHealth > 0) return setFrameIdle(true);  // standing: nothing to do until it breaks
  timer += engine().time().delta();
  fadeAndRelease(Color{col.r, col.g, col.b, 255 - 300 * timer});
  if (timer >= 1) engine().remove(object());
}

void BreakableScripts::fadeAndRelease(Color fade) {
  // One pass over the pieces a frame, each piece's parts touched once: a breakable holds 128 of them, and a
  // shatter of many at once is far beyond the caches.
  //
  // Every quarter second one more band is released. Each frame every released band gets the push of being
  // switched on once for each band released since its own; only the newest band stays solid and falls with
  // gravity, the ones before it drift on with the speed they have. A piece's collider is switched only when
  // that changes, so the physics world keeps it as it is from one frame to the next.
  const int released = timer >= 0.75f ? 4 : timer >= 0.5f ? 3 : timer >= 0.25f ? 2 : 1;
  if (pieces_.size() != Cubes.size()) pieces_.assign(Cubes.size(), {});
  for (size_t i = 0; i < Cubes.size(); ++i) {
    Piece& p = pieces_[i];
    // Looked up again only if game code has changed the list since.
    if (Object* o = Cubes[i].get(); o != p.object)
      p = o ? Piece{o, o->getComponent<MeshRenderer>(), o->getComponent<Collider>(), o->getComponent<Body>()}
            : Piece{};
    if (!p.object) continue;
    if (MeshRenderer* r = p.renderer.get()) r->material().color = fade;
    const int band = bandOf(i);
    if (band >= released) continue;
    const bool newest = band == released - 1;
    if (Collider* c = p.collider.get(); c && c->enabled() != newest) c->setEnabled(newest);
    if (Body* b = p.body.get()) {
      b->useGravity = newest;
      for (int pass = band; pass < released; ++pass) b->addImpulse({0, -10, 0});
    }
  }
}

void BreakableScripts::describe(Describe<BreakableScripts>& d) {
  d.field("player", &BreakableScripts::player)
      .field("col", &BreakableScripts::col)
      .field("timer", &BreakableScripts::timer)
      .field("timeManager", &BreakableScripts::timeManager)
      .field("breakableHealth", &BreakableScripts::breakableHealth)
      .field("Cubes", &BreakableScripts::Cubes);
  d.op("BreakableSurface", &BreakableScripts::BreakableSurface).op("ForceBack", &BreakableScripts::ForceBack);
}

BF_COMPONENT(BreakableScripts)

}  // namespace bf
