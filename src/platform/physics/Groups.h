// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which kinds of collision objects may pair at all. Static walls never pair with each other or with static
// triggers (a course holds hundreds of both), kinematic bodies meet everything but other immovable solids.
// Internal to the physics module.
namespace bf::physics {

enum Group : int {
  kStaticSolid = 1 << 0,
  kStaticTrigger = 1 << 1,
  kDynamicSolid = 1 << 2,
  kKinematicSolid = 1 << 3,
  kMovingTrigger = 1 << 4,  // a trigger carried by a body
};

constexpr int kAllGroups = kStaticSolid | kStaticTrigger | kDynamicSolid | kKinematicSolid | kMovingTrigger;

// Kept symmetric: a pair forms only when each side's group is in the other's mask.
constexpr int maskFor(int group) {
  switch (group) {
    case kStaticSolid:
      return kDynamicSolid | kMovingTrigger;
    case kStaticTrigger:
      return kDynamicSolid | kKinematicSolid | kMovingTrigger;
    case kDynamicSolid:
      return kAllGroups;
    case kKinematicSolid:
      return kDynamicSolid | kStaticTrigger | kMovingTrigger;
    case kMovingTrigger:
      return kAllGroups;
    default:
      return 0;
  }
}

constexpr bool groupsPair(int a, int b) {
  return (a & maskFor(b)) && (b & maskFor(a));
}

}  // namespace bf::physics
