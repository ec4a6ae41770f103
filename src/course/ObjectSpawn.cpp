// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/ObjectSpawn.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace bf {

void ObjectSpawn::onFirstActivation() {
  for (const Ref<Object>& o : RandObjects)
    if (o) o->setActive(false);
  int r = engine().courseRandom().range(0, 100);
  if (ChanceToSpawn > float(r)) Spawn();
}

void ObjectSpawn::Spawn() {
  if (RandObjects.empty()) return;
  int last = int(RandObjects.size()) - 1;
  const Ref<Object>& o = RandObjects[size_t(std::clamp(engine().courseRandom().range(0, last + 1), 0, last))];
  if (o) o->setActive(true);
}

void ObjectSpawn::describe(Describe<ObjectSpawn>& d) {
  d.field("ChanceToSpawn", &ObjectSpawn::ChanceToSpawn).field("RandObjects", &ObjectSpawn::RandObjects);
  d.op("Spawn", &ObjectSpawn::Spawn);
}

BF_COMPONENT(ObjectSpawn)

}  // namespace bf
