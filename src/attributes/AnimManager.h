// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// On the player (its own object or a child): switches the effect objects around the player on and off by slot
// (0 shield, 1 speed boost, 2 slow area, 3 and 4 unused, 5 invulnerability), and prepares and resets the
// pieces the player's shape breaks into when it dies. Each death piece carries a MeshRenderer, a collider and
// a Body and rests at its parent's origin.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace bf {

class AnimManager : public Component {
 public:
  std::vector<Ref<Object>> AnimObjects;  // effect objects by slot; at least six
  std::vector<Ref<Object>> SphereDeathObjs;
  std::vector<Ref<Object>> CapDeathObjs;
  std::vector<Ref<Object>> CubeDeathObjs;

  // Effect slot `i` on or off; a slot outside the list logs an error line.
  void SetOn(int i, bool b);
  // Every death piece of all three shapes takes the material the chosen shape wears now.
  void SetDeathMats();
  // The trigger flag of every death piece's collider: false makes them solid, true lets them pass through.
  void SetObjPhysics(bool b);
  // Every death piece stopped and put back at its parent's origin (rotation and spin left as they are).
  void ResetDeathObjs();
  // Every effect off, the pieces reset and made triggers again.
  void ResetAll();

  static void describe(Describe<AnimManager>& d);

 private:
  template <class F>
  void forEachPiece(F&& f);
};

}  // namespace bf
