// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario step for scenes: which one is active and which are loaded.
//   {"scene": true}   prints {"value": {"active": NAME, "buildIndex": N, "loaded": [NAME, ...]}}
// The holder of objects kept across loads is not listed.
#include "platform/app/Scenario.h"
#include "platform/core/Engine.h"

namespace bf {

namespace {

json sceneStep(Engine& engine, const json&) {
  json loaded = json::array();
  for (const auto& s : engine.scenes())
    if (!s->keptAcrossLoads) loaded.push_back(s->name);
  const Scene* active = engine.activeScene();
  return {{"value",
           {{"active", active ? json(active->name) : json(nullptr)},
            {"buildIndex", active ? active->buildIndex : -1},
            {"loaded", loaded}}}};
}

}  // namespace

BF_SCENARIO_STEP("scene", sceneStep)

}  // namespace bf
