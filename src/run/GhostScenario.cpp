// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario step "ghost": {"ghost": FILE} races the recording FILE as the play scene's own ghost (slot 0)
// from now on, {"ghost": true} only reads. Either prints every ghost of the scene (its slot, whether it
// races, its name, where it is, its points, whether its run is over) and the splits so far.
#include "platform/app/Scenario.h"
#include "platform/core/Engine.h"
#include "run/Ghost.h"
#include "run/GhostSplits.h"

namespace bf {

namespace {

json ghostStep(Engine& engine, const json& step) {
  const json& arg = step["ghost"];
  if (!arg.is_string() && arg != true) throw ScenarioError("\"ghost\" takes a recording's file or true");
  std::vector<Ghost*> ghosts = engine.findAll<Ghost>(true);
  if (ghosts.empty()) throw ScenarioError("\"ghost\": no scene with a ghost is loaded");
  if (arg.is_string())
    for (Ghost* g : ghosts)
      if (g->Slot == 0) g->Load(arg.get<std::string>());
  json out{{"ghosts", json::array()}};
  for (Ghost* g : ghosts)
    out["ghosts"].push_back({{"slot", g->Slot},
                             {"racing", g->Racing},
                             {"name", g->Name},
                             {"position", {g->Position.x, g->Position.y, g->Position.z}},
                             {"points", g->Points},
                             {"finished", g->Finished}});
  json splits = json::array();
  if (GhostSplits* s = engine.findFirst<GhostSplits>(true))
    for (size_t i = 0; i < s->Seconds.size(); ++i)
      splits.push_back(
          {{"checkpoint", s->Checkpoints[i]}, {"seconds", s->Seconds[i]}, {"points", s->Points[i]}});
  out["splits"] = std::move(splits);
  return out;
}

}  // namespace

BF_SCENARIO_STEP("ghost", ghostStep)

}  // namespace bf
