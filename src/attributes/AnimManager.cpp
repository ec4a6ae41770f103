// SPDX-License-Identifier: GPL-3.0-or-later
#include "attributes/AnimManager.h"

#include <string>

#include "attributes/PlayerStats.h"
#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "progression/CharacterChoices.h"

namespace bf {

template <class F>
void AnimManager::forEachPiece(F&& f) {
  // Walks pointers to the lists, so nothing is copied; empty references are skipped and f can rely
  // on a real object.
  for (auto* list : {&SphereDeathObjs, &CapDeathObjs, &CubeDeathObjs})
    for (auto& piece : *list)
      if (piece) f(*piece);
}

void AnimManager::SetOn(int i, bool b) {
  if (i < 0 || size_t(i) >= AnimObjects.size()) {
    engine().log().error("[effects] \"" + object().path() + "\" has no effect slot " + std::to_string(i));
    return;
  }
  if (AnimObjects[size_t(i)]) AnimObjects[size_t(i)]->setActive(b);
}

void AnimManager::SetDeathMats() {
  PlayerStats* stats = engine().findFirst<PlayerStats>(true);
  MeshRenderer* shape = stats ? stats->shapeRendererAt(CharacterChoices::of(engine()).ShapeType) : nullptr;
  if (!shape) return;
  const MaterialPtr worn = shape->materialInUse();
  forEachPiece([&](Object& piece) {
    if (auto* r = piece.getComponent<MeshRenderer>()) r->setMaterial(worn);
  });
}

void AnimManager::SetObjPhysics(bool b) {
  forEachPiece([&](Object& piece) {
    if (auto* c = piece.getComponent<Collider>()) c->isTrigger = b;
  });
}

void AnimManager::ResetDeathObjs() {
  forEachPiece([&](Object& piece) {
    // Stopped as well as moved, or a piece would drift away from its origin again.
    if (auto* body = piece.getComponent<Body>()) body->setVelocity(Vec3(0));
    piece.setLocalPosition(Vec3(0));
  });
}

void AnimManager::ResetAll() {
  for (auto& effect : AnimObjects)
    if (effect) effect->setActive(false);
  ResetDeathObjs();
  SetObjPhysics(true);
}

void AnimManager::describe(Describe<AnimManager>& d) {
  d.field("AnimObjects", &AnimManager::AnimObjects)
      .field("SphereDeathObjs", &AnimManager::SphereDeathObjs)
      .field("CapDeathObjs", &AnimManager::CapDeathObjs)
      .field("CubeDeathObjs", &AnimManager::CubeDeathObjs);
  d.op("SetOn", &AnimManager::SetOn)
      .op("SetDeathMats", &AnimManager::SetDeathMats)
      .op("SetObjPhysics", &AnimManager::SetObjPhysics)
      .op("ResetDeathObjs", &AnimManager::ResetDeathObjs)
      .op("ResetAll", &AnimManager::ResetAll);
}

BF_COMPONENT(AnimManager)

}  // namespace bf
