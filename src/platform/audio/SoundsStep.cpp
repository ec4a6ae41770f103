// SPDX-License-Identifier: GPL-3.0-or-later
// The scenario step {"sounds": true}: what the game played since the last such step, oldest first.
#include "platform/app/Scenario.h"
#include "platform/audio/AudioSystem.h"

namespace bf {

namespace {

json soundsStep(Engine& engine, const json&) {
  auto& audio = engine.system<AudioSystem>();
  json out;
  if (audio.dropped() > 0) out["dropped"] = audio.dropped();
  json list = json::array();
  for (const SoundEvent& e : audio.takeRecord())
    list.push_back({{"frame", e.frame},
                    {"time", e.time},
                    {"source", e.source},
                    {"clip", e.clip},
                    {"how", soundHowName(e.how)}});
  out["sounds"] = std::move(list);
  return out;
}

}  // namespace

BF_SCENARIO_STEP("sounds", soundsStep)

}  // namespace bf
