// SPDX-License-Identifier: GPL-3.0-or-later
#include "attributes/ItemDraw.h"

#include <glm/geometric.hpp>

#include "attributes/PlayerStats.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "player/Player.h"

namespace bf {

void ItemDraw::ChangeSize(Player& p) {
  player = &p;
  DrawSize = p.stats ? p.stats->ItemDraw * 0.2f : 0;
  // Adds to the radius at each call, while DrawSize is replaced.
  if (auto* sphere = object().getComponent<SphereCollider>()) sphere->radius += DrawSize;
}

void ItemDraw::onTriggerStay(Collider& other) {
  if (!player || !other.object().hasTag("PowerUp")) return;
  Object& item = other.object();
  const Vec3 from = item.position();
  const Vec3 to = player->object().position();
  const Vec3 gap = to - from;
  const float distance = glm::length(gap);
  const float reach = (DrawSize + kBasePull) * engine().time().delta();
  item.setPosition(distance <= reach ? to : from + gap * (reach / distance));
}

void ItemDraw::describe(Describe<ItemDraw>& d) {
  d.field("player", &ItemDraw::player).field("DrawSize", &ItemDraw::DrawSize);
}

BF_COMPONENT(ItemDraw)

}  // namespace bf
