// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/RectTransform.h"

#include "platform/core/Object.h"

namespace bf {

Vec2 RectTransform::anchorPoint() const {
  const Object* parent = object().parent();
  LayoutNode p = parent ? layoutOf(*parent) : screenNode();
  Vec2 parentMin = -p.pivot * p.size;
  // With anchors 0 and 1 and pivot 0.25 this is 0.25; in a parent 400 wide with pivot 0.5 the
  // point lies at -200 + 100 = -100.
  Vec2 at = anchorMin + (anchorMax - anchorMin) * pivot;
  return parentMin + at * p.size;
}

Vec2 RectTransform::anchoredPosition() const {
  if (pendingAnchored_) return *pendingAnchored_;
  Vec3 local = object().localPosition();
  return Vec2(local.x, local.y) - anchorPoint();
}

void RectTransform::setAnchoredPosition(Vec2 p) {
  if (!created_) {
    pendingAnchored_ = p;
    return;
  }
  Vec2 at = anchorPoint() + p;
  object().setLocalPosition(Vec3(at.x, at.y, object().localPosition().z));
}

void RectTransform::onCreate() {
  created_ = true;
  Vec3 local = object().localPosition();
  Vec2 at = anchorPoint() + pendingAnchored_.value_or(Vec2(0.0f)) + Vec2(local.x, local.y);
  // Left set, it would keep hiding later moves of the object from anchoredPosition().
  pendingAnchored_.reset();
  object().setLocalPosition(Vec3(at.x, at.y, local.z));
}

void RectTransform::describe(Describe<RectTransform>& d) {
  d.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("sizeDelta", &RectTransform::sizeDelta)
      .property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
}

BF_COMPONENT(RectTransform)

}  // namespace bf
