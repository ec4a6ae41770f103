// SPDX-License-Identifier: GPL-3.0-or-later
#include "course/RandomSpawner.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace bf {

namespace {
void showAll(const RandomSpawner::Set& set, bool on) {
  for (const Ref<Object>& o : set)
    if (o) o->setActive(on);
}
}  // namespace

void RandomSpawner::onFirstActivation() {
  SetItems();
}

void RandomSpawner::SetItems() {
  const Set* sets[] = {&Set1, &Set2, &Set3, &Set4};
  // A draw forced by a scenario may lie outside the range; it is kept to the nearest set.
  ActiveSet = *sets[std::clamp(engine().courseRandom().range(0, 4), 0, 3)];
  Spawn();
}

void RandomSpawner::Spawn() {
  for (const Set* s : {&Set1, &Set2, &Set3, &Set4}) showAll(*s, false);
  showAll(ActiveSet, true);
}

void RandomSpawner::describe(Describe<RandomSpawner>& d) {
  d.field("ActiveSet", &RandomSpawner::ActiveSet)
      .field("Set1", &RandomSpawner::Set1)
      .field("Set2", &RandomSpawner::Set2)
      .field("Set3", &RandomSpawner::Set3)
      .field("Set4", &RandomSpawner::Set4);
  d.op("SetItems", &RandomSpawner::SetItems).op("Spawn", &RandomSpawner::Spawn);
}

BF_COMPONENT(RandomSpawner)

}  // namespace bf
