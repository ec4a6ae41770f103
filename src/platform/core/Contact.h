// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a contact event carries to the components of the two objects that began touching.
#include "platform/core/Math.h"

namespace bf {

class Collider;
class Object;

struct Contact {
  Collider* collider = nullptr;       // the receiving side's own collider
  Collider* other = nullptr;          // the collider touched
  Object* otherObject = nullptr;      // the object carrying `other`
  Object* otherBodyObject = nullptr;  // the object whose body `other` belongs to (itself when it has its own)
  Vec3 point{0};                      // world position of the first contact point
  Vec3 normal{0};                     // unit normal, pointing from `other` towards the receiver
  Vec3 relativeVelocity{0};           // receiver's velocity minus the other's, at the moment of contact
};

}  // namespace bf
