// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/AnchoredRect.h"

#include "platform/core/Object.h"

namespace bf {

Vec2 AnchoredRect::anchorPoint() const {
  const Object* parent = object().parent();
  LayoutNode p = parent ? layoutOf(*parent) : screenNode();
  Vec2 parentMin = -p.pivot * p.size;
  Vec2 at = anchorMin + (anchorMax - anchorMin) * pivot;
  return parentMin + at * p.size;
}

Vec2 AnchoredRect::offset() const {
  if (pendingOffset_) return *pendingOffset_;
  Vec3 local = object().localPosition();
  return Vec2(local.x, local.y) - anchorPoint();
}

void AnchoredRect::setOffset(Vec2 p) {
  if (!created_) {
    pendingOffset_ = p;
    return;
  }
  Vec2 at = anchorPoint() + p;
  object().setLocalPosition(Vec3(at.x, at.y, object().localPosition().z));
}

void AnchoredRect::onCreate() {
  created_ = true;
  Vec3 local = object().localPosition();
  Vec2 at = anchorPoint() + pendingOffset_.value_or(Vec2(0.0f)) + Vec2(local.x, local.y);
  pendingOffset_.reset();
  object().setLocalPosition(Vec3(at.x, at.y, local.z));
}

void AnchoredRect::describe(Describe<AnchoredRect>& d) {
  d.field("anchorMin", &AnchoredRect::anchorMin)
      .field("anchorMax", &AnchoredRect::anchorMax)
      .field("pivot", &AnchoredRect::pivot)
      .field("size", &AnchoredRect::size)
      .property("offset", &AnchoredRect::offset, &AnchoredRect::setOffset);
}

BF_COMPONENT(AnchoredRect)

}  // namespace bf
